#pragma once

#include "Controllers/Services/ServiceFieldEditor.h"
#include "Controllers/Utils/Widgets/ListPickerView.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"

#include <QPointer>
#include <QStringList>

class QLabel;

// "设置价格" / "设置服务名称": one field of a service. A custom service (kind 0) edits its name; the
// video service and service 7 take their price from the server's list on a wheel; every other kind
// types its price on the number pad. "保存" sends the whole record.
class ChangeCostViewController final : public ServiceFieldEditor {
    Q_OBJECT
public:
    enum class Mode { Name, ListPrice, Price };

    static constexpr auto kPriceTitle = "设置价格";
    static constexpr auto kNameTitle = "设置服务名称";
    static constexpr auto kNamePlaceholder = "服务名称";
    static constexpr auto kUnitText = "元/次";
    static constexpr auto kDigitsOnlyText = "请输入数字";
    static constexpr auto kNegativeText = "价格不能为负";
    static constexpr auto kSaveTag = "changeMessage";
    static constexpr auto kPriceTag = "price";
    static constexpr int kNameLength = 10;
    static constexpr int kPriceLength = 8;

    explicit ChangeCostViewController(QWidget* parent = nullptr);

    static Mode modeFor(qint64 serviceKind);
    // The whole-number part of a price text, as the phone reads a leading integer: none counts as 0.
    static qint64 wholeNumber(const QString& text);

    Mode mode() const { return m_mode; }
    const QStringList& priceArray() const { return m_priceArray; }
    void setPriceArray(const QStringList& prices) { m_priceArray = prices; }
    LoginTextField* textField() const { return m_field; }
    QLabel* unitLabel() const { return m_unitLabel; }
    ListPickerView* picker() const { return m_picker; }

    // The field's filter: whether a change (the replaced range and its replacement) may stay.
    bool shouldChangeCharacters(int location, int length, const QString& replacement);
    // What a tap on the field does in the list mode: the wheel over the server's prices, if any.
    void openPriceList();
    void requestPriceList();
    void saveInfo();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();

    Mode m_mode = Mode::Price;
    QStringList m_priceArray;
    QPointer<LoginTextField> m_field;
    QPointer<QLabel> m_unitLabel;
    QPointer<ListPickerView> m_picker;
};
