#pragma once

#include "Controllers/Services/ServiceFieldEditor.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"

#include <QPointer>
#include <QStringList>

class QLabel;

namespace platform {
class Button;
}

// "设置价格" of a custom service: its price and the frequency unit after it. The unit comes from a
// panel of ten choices laid over the whole window; the last, "自定义", lets the user type one.
class ModifyPriceVC final : public ServiceFieldEditor {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置价格";
    static constexpr auto kNotSet = "未设置";
    static constexpr auto kPanelTitle = "   选择频率单位";
    static constexpr auto kCustomUnit = "自定义";
    static constexpr auto kDigitsOnlyText = "请输入数字";
    static constexpr auto kSaveTag = "change";
    static constexpr int kPriceLength = 8;
    static constexpr int kPriceFieldTag = 123;

    explicit ModifyPriceVC(QWidget* parent = nullptr);
    ~ModifyPriceVC() override;

    static const QStringList& units();

    LoginTextField* priceField() const { return m_priceField; }
    QLabel* unitLabel() const { return m_unitLabel; }
    platform::Button* unitButton() const { return m_unitButton; }
    // The dim layer and the panel while the panel is open.
    QWidget* dimView() const { return m_dim; }
    QWidget* unitPanel() const { return m_panel; }
    QList<platform::Button*> unitRows() const;

    void bigBtnClick();
    void removeViewTap();
    // A row of the panel was chosen: a unit, or "自定义" (row 9).
    void didSelectUnit(int row);
    bool shouldChangeCharacters(int location, int length, const QString& replacement);
    void saveInfo();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initFristView();
    void buildPanel();

    QPointer<LoginTextField> m_priceField;
    QPointer<QLabel> m_unitLabel;
    QPointer<platform::Button> m_unitButton;
    QPointer<QWidget> m_dim;
    QPointer<QWidget> m_panel;
};

// "自定义": one field for a unit of the user's own, at most 8 characters; "保存" hands it back (an
// empty one too) and goes back.
class CustomUnitVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "自定义";
    static constexpr auto kPlaceholder = "自定义频率单位";
    static constexpr auto kTooLongText = "不能输入更多";
    static constexpr int kUnitLength = 8;
    static constexpr int kFieldTag = 1001;

    explicit CustomUnitVC(QWidget* parent = nullptr);

    void setMyBlock(std::function<void(const QString&)> block) { m_myBlock = std::move(block); }
    LoginTextField* textField() const { return m_field; }
    bool shouldChangeCharacters(int location, int length, const QString& replacement);
    void saveInfo();

protected:
    void viewDidLoad() override;

private:
    std::function<void(const QString&)> m_myBlock;
    QPointer<LoginTextField> m_field;
};
