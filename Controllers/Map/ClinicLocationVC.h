/*
 * Holds the state of a form screen that serves as data source and delegate of its own table. Two
 * separate optionals carry the record being edited, one for a clinic and one for a service, so the
 * fields alone do not keep both from being set. The chosen position at each address level is kept
 * as an integer beside the lists of names, and both have to stay in step. The name lookups are
 * const, while opening the picker, applying a row and closing it may change the screen's state.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/GestureRecognizer.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <memory>

// The address form of a clinic or a service: country, then province, city and district on a wheel
// picker fed by the area list, a detailed address, and a row that opens the pin editor. "保存" sends
// the whole record.
class ClinicLocationVC final : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTagOrderDiagnose = "orderDiagnose";
    static constexpr auto kTagChange = "change";
    // At 30 for each row, a height of 230 has room for seven full rows (210) with 20 left over.
    static constexpr int kPickerHeight = 230;
    static constexpr int kPickerRowHeight = 30;
    static constexpr qint64 kPickerMs = 300;

    explicit ClinicLocationVC(QWidget* parent = nullptr);
    ~ClinicLocationVC() override;

    // Set before the screen is shown; the screen works on copies.
    void setOrderDiagnoseFlag(const QString& flag) { m_orderDiagnoseFlag = flag; }
    void setClinicModel(const std::optional<ClinicModel>& record);
    void setDocServiceModel(const std::optional<DocSevListModel>& record);

    void saveInfo();
    void changeBackModel(const QVariant& object);

    // The area list of the bundle ("area", a property list kept as JSON).
    static QJsonObject loadAreaList();

    // The widget accessors read guarded pointers, so they return null before the widget is created
    // and after it is destroyed.
    platform::TableView* baseTable() const { return m_baseTable; }
    platform::PickerView* pickerView() const { return m_pickerView; }
    QWidget* pickBgView() const { return m_pickBgView; }
    // The list accessors return references to the live members, so a caller that needs a stable
    // snapshot must take a copy.
    const QStringList& addressArr() const { return m_addressArr; }
    const QStringList& dataList() const { return m_dataList; }
    const QStringList& pickerArray() const { return m_pickerArray; }
    // Returned by value: changing the result leaves the screen's own record as it was.
    std::optional<ClinicModel> clinicModel() const { return m_clinicModel; }
    std::optional<DocSevListModel> docServiceModel() const { return m_docServiceModel; }
    int currentCountry() const { return m_currentCountry; }
    int currentProvince() const { return m_currentProvince; }
    int currentCity() const { return m_currentCity; }
    int currentDistrict() const { return m_currentDistrict; }

    // The message, result and list are optional, so test each before reading it. Inside this
    // method the parameter dataList hides the accessor of the same name.
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void initData();
    QStringList provinceNames() const;
    QStringList cityNames(int province) const;
    // A city number has meaning only together with its province, which is why both are passed.
    QStringList districtNames(int province, int city) const;
    void openPicker(const QStringList& choices, int preselected);
    void closePicker();
    void applyPickedRow(int row);
    void showMbHudWithInfoDown(const QString& text);
    // A position past the end gives a null string, so a short list needs no padding: with four
    // entries, entry(3) is the last and entry(4) is null. The index must not be negative, because
    // only the upper bound is tested.
    QString entry(int index) const { return index < m_addressArr.size() ? m_addressArr.at(index) : QString(); }
    static QStringList fourTitles();

    QString m_orderDiagnoseFlag;
    std::optional<ClinicModel> m_clinicModel;
    std::optional<DocSevListModel> m_docServiceModel;
    QPointer<platform::TableView> m_baseTable;
    QJsonObject m_plistDic;
    QStringList m_countryArrM;
    QStringList m_provinceArrM;
    QStringList m_cityArrM;
    QStringList m_districtArrM;
    // Zero is the starting value and also a valid first position, so it cannot tell an untouched
    // level from a picked first row.
    int m_currentCountry = 0;
    int m_currentProvince = 0;
    int m_currentCity = 0;
    int m_currentDistrict = 0;
    QStringList m_addressArr;
    QStringList m_dataList;
    int m_curentIndexRow = 0;
    QStringList m_pickerArray;
    int m_currentSelectPickerIndex = 0;
    QPointer<QWidget> m_pickBgView;
    QPointer<platform::PickerView> m_pickerView;
    QString m_addressText;
    // Owned by the screen, unlike the guarded widget pointers. It is destroyed before the base
    // class is, so nothing in the base teardown may call it.
    std::unique_ptr<platform::GestureRecognizerDelegate> m_backdropTaps;
};
