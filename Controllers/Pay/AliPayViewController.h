#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>

// "支付": pick the balance or the payment service, type an amount, and "下一步" hands an order signed
// by the merchant's signing service to the payment kit. The order always goes to the payment service,
// whichever row is ticked.
class AliPayViewController final : public BaseViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "支付";
    static constexpr auto kNoAmountText = "请输入金额";
    static constexpr auto kBalanceDetail = "可用余额189.00元";
    static constexpr auto kAppScheme = "quordoctorAlipay";
    static constexpr int kFieldTag = 501;
    static constexpr int kTradeNumberLength = 15;

    // The merchant's settings in the configuration.
    static constexpr auto kPartnerKey = "payment/partner";
    static constexpr auto kSellerKey = "payment/seller";
    static constexpr auto kNotifyUrlKey = "payment/notify_url";
    static constexpr auto kShowUrlKey = "payment/show_url";

    explicit AliPayViewController(QWidget* parent = nullptr);

    // The amount as the order writes it, two decimals from the exact decimal typed; nothing when the
    // text is not an amount above 0 with at most two decimals.
    static std::optional<QString> totalFee(const QString& typed);
    // 15 characters of 0–9 and A–Z from the system's cryptographic random source.
    static QString generateTradeNO();
    // The order text: the twelve pairs in the payment service's order, each value in double quotes.
    static QString orderText(const QString& tradeNo, const QString& fee);

    void nextAction();
    void textChanged(const QString& text);

    platform::TableView* baseTable() const { return m_baseTable; }
    QLineEdit* field() const { return m_field; }
    platform::Button* nextButton() const { return m_next; }
    qint64 index() const { return _index; }
    std::optional<QString> price() const { return m_price; }

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void makeField();

    QPointer<platform::TableView> m_baseTable;
    QPointer<QLineEdit> m_field;
    QPointer<platform::Button> m_next;
    std::optional<QString> m_price;
    qint64 _index = 0;
};
