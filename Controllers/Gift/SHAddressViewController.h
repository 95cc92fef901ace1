#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Gift/GoodAtTableViewCell.h"
#include "Controllers/Gift/SHAddressTableViewCell.h"
#include "Models/Account/DocGiftModel.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/StringPickerSheet.h"
#include "Platform/ui/TableView.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

// "收货地址": where the desk card goes and the good-at text printed on it. Province, city and
// district are picked from the area list; the other values are typed. "预览" shows the card,
// "提交" checks the values in order and sends the request.
class SHAddressViewController final : public BaseViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public GoodAtTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr auto kCreateTag = "createGitInfo";
    static constexpr auto kSubmittedText = "提交成功";
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr qint64 kLiftMs = 500;
    static constexpr int kLift = 338;
    enum Section { kNameSection, kPhoneSection, kAddressSection, kGoodAtSection, kPreviewSection, kSubmitSection };
    enum AddressRow { kProvinceRow, kCityRow, kDistrictRow, kStreetRow, kPostcodeRow };

    explicit SHAddressViewController(QWidget* parent = nullptr);

    DocGiftModel gifModel;
    DoctorInfoModel docModel;

    platform::TableView* addressView() const { return m_addressView; }
    const QList<QList<std::shared_ptr<SHAddressTableViewCellModel>>>& uiDataSource();
    QString goodAtStr() const { return m_goodAtStr; }
    const QStringList& province() const { return m_province; }
    const QStringList& city() const { return m_city; }
    const QStringList& district() const { return m_district; }
    QString selectedProvince() const { return m_selectedProvince; }
    platform::StringPickerSheet* pickView() const { return m_pickView; }
    // How far the good-at editing has lifted the screen's view.
    int viewLift() const { return m_lift; }

    void initAddressPickDataSource();
    // The picker's two answers, in this order, for the picker of that tag (0 province, 1 city, 2 district).
    void pickerDidChooseText(int tag, const QString& text);
    void pickerDidChooseRow(int tag, int row);

    void goodAtTableViewCellDidChangeText(GoodAtTableViewCell* cell, const QString& text) override;
    void goodAtTableViewCellDidBeginEditing(
        GoodAtTableViewCell* cell, platform::PlaceholderTextView* textView) override;
    void goodAtTableViewCellDidEndEditing(GoodAtTableViewCell* cell, platform::PlaceholderTextView* textView) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::TableView* tableView) override;

protected:
    void viewDidLoad() override;

private:
    QString valueAt(int section, int row);
    void setValueAt(int section, int row, const QString& value);
    void showPicker(int tag, const QStringList& rows);
    void submit();
    void moveViewTo(int lift);
    // The cities of the province at the row, and the districts of its city at the row.
    QJsonObject citiesOf(int provinceRow) const;

    QList<QList<std::shared_ptr<SHAddressTableViewCellModel>>> m_uiDataSource;
    QString m_goodAtStr;
    QJsonObject m_areaDic;
    QStringList m_province;
    QStringList m_city;
    QStringList m_district;
    QString m_selectedProvince;
    QPointer<platform::TableView> m_addressView;
    QPointer<platform::StringPickerSheet> m_pickView;
    int m_lift = 0;
    int m_restY = 0;
};
