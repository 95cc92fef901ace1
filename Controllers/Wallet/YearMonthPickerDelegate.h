#pragma once

#include "Platform/ui/CustomPickerSheet.h"

#include <QStringList>
#include <functional>

// The year-and-month wheel of the profit list: years from 1980 to three after the current one, the
// twelve months, opening on the current month every time. Confirming hands "2016年5月" on.
class YearMonthPickerDelegate final : public platform::CustomPickerSheetDelegate {
public:
    YearMonthPickerDelegate();

    qint64 year() const { return m_year; }
    qint64 month() const { return m_month; }
    const QStringList& arrayYear() const { return m_arrayYear; }
    const QStringList& arrayMonth() const { return m_arrayMonth; }
    QString selectedDateString() const { return m_selectedDateString; }
    std::function<void(const QString&)> selectedBlock;

    int numberOfComponentsInPickerView(platform::CustomPickerSheet* sheet) override;
    int numberOfRowsInComponent(platform::CustomPickerSheet* sheet, int component) override;
    QString titleForRow(platform::CustomPickerSheet* sheet, int row, int component) override;
    void didSelectRow(platform::CustomPickerSheet* sheet, int row, int component) override;
    void configurePickerView(platform::CustomPickerSheet* sheet) override;
    void actionSheetPickerDidSucceed(platform::CustomPickerSheet* sheet) override;

private:
    qint64 m_year = 0;
    qint64 m_month = 0;
    QStringList m_arrayYear;
    QStringList m_arrayMonth;
    QString m_selectedDateString;
};
