/*
 * Feeds a two-wheel picker with years and months and keeps the chosen pair as text. The
 * constructor builds both lists from the current date, configurePickerView preselects that month,
 * each turn rebuilds the text, and confirming passes it to selectedBlock.
 */
#include "Controllers/Wallet/YearMonthPickerDelegate.h"

#include "Platform/Services.h"
#include "Platform/Time.h"

#include <QDate>

YearMonthPickerDelegate::YearMonthPickerDelegate()
{
    // Read once, so the preselected month stays that of construction.
    const QDate today = platform::Services::clock().now().date();
    m_year = today.year();
    m_month = today.month();
    for (qint64 y = 1980; y < m_year; ++y)
        m_arrayYear << QStringLiteral("%1年").arg(y);
    // In 2016 the list runs from 1980 to 2019, 40 rows, with 2016 at row 36.
    for (qint64 y = m_year; y <= m_year + 3; ++y)
        m_arrayYear << QStringLiteral("%1年").arg(y);
    for (int m = 1; m <= 12; ++m)
        m_arrayMonth << QStringLiteral("%1月").arg(m);
}

int YearMonthPickerDelegate::numberOfComponentsInPickerView(platform::CustomPickerSheet*)
{
    return 2;
}

int YearMonthPickerDelegate::numberOfRowsInComponent(platform::CustomPickerSheet*, int component)
{
    return int(component == 0 ? m_arrayYear.size() : m_arrayMonth.size());
}

QString YearMonthPickerDelegate::titleForRow(platform::CustomPickerSheet*, int row, int component)
{
    const QStringList& list = component == 0 ? m_arrayYear : m_arrayMonth;
    return list.value(row);
}

void YearMonthPickerDelegate::didSelectRow(platform::CustomPickerSheet* sheet, int, int component)
{
    if (component == 0) {
        // Turning the year puts the month back to the first row before the text is built: from
        // 2016年5月 to 2017 gives 2017年1月.
        sheet->selectRow(0, 1, true);
        sheet->reloadComponent(1);
    }
    m_selectedDateString
        = m_arrayYear.value(sheet->selectedRowInComponent(0)) + m_arrayMonth.value(sheet->selectedRowInComponent(1));
}

void YearMonthPickerDelegate::configurePickerView(platform::CustomPickerSheet* sheet)
{
    // Found by text, so the format must match the one in the constructor.
    sheet->selectRow(int(m_arrayYear.indexOf(QStringLiteral("%1年").arg(m_year))), 0, true);
    sheet->selectRow(int(m_arrayMonth.indexOf(QStringLiteral("%1月").arg(m_month))), 1, true);
    // Set here so that confirming without turning a wheel still yields a date.
    m_selectedDateString = QStringLiteral("%1年%2月").arg(m_year).arg(m_month);
}

void YearMonthPickerDelegate::actionSheetPickerDidSucceed(platform::CustomPickerSheet*)
{
    if (selectedBlock)
        selectedBlock(m_selectedDateString);
}
