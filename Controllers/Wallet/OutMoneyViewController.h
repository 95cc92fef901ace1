#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Wallet/BankModel.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <optional>

#include "Controllers/Utils/Widgets/ListPickerView.h"

// "提现": the payee's name, card number, bank and amount are checked and, once confirmed, asked for as
// a withdrawal; an accepted one stores the card as the bound card and says "mentionSuccess".
class OutMoneyViewController final : public BaseViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kBankListTag = "banklist";
    static constexpr auto kBankCardListTag = "BankCardList";
    static constexpr auto kMentionTag = "mention";
    static constexpr auto kBindBankCardTag = "bindBankCard";
    static constexpr auto kConfirmText = "确认提现吗";
    static constexpr auto kSubmittedText = "提现申请已提交，预计5个工作日到账。";
    static constexpr int kSubmittedAlertTag = 100;
    static constexpr int kConfirmAlertTag = 1;

    explicit OutMoneyViewController(QWidget* parent = nullptr);

    double balance() const { return m_balance; }
    void setBalance(double balance) { m_balance = balance; }
    const QList<BankModel>& bankList() const { return m_bankList; }
    QLineEdit* name() const { return m_name; }
    QLineEdit* card() const { return m_card; }
    QLineEdit* money() const { return m_money; }
    QLabel* bank() const { return m_bank; }
    ListPickerView* pickView() const { return m_pickView; }
    platform::TableView* tableView() const { return m_tableView; }

    void selectUnion();
    void showPickViewWithBankList(const QList<BankModel>& list);
    void toobarDonBtnHaveClick(const QString& resultString);
    void outMoney();
    void layoutBank();
    void endEdit();
    QString getBankCodeWithBankName(const QString& name) const;
    std::optional<QString> getBankNameWithBandCode(const QString& code) const;

    // The text the amount fails on, or none when the form may be sent.
    std::optional<QString> checkForm() const;
    // More than two characters after the first ".".
    static bool isDecimalPlacesTwo(const QString& amount);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void sendWithToken(const char* tag, QLatin1StringView path);
    void bindBankCard();

    double m_balance = 0;
    QList<BankModel> m_bankList;
    QPointer<ListPickerView> m_pickView;
    QPointer<QLineEdit> m_name;
    QPointer<QLineEdit> m_card;
    QPointer<QLineEdit> m_money;
    QPointer<QLabel> m_bank;
    QPointer<platform::TableView> m_tableView;
    // The bound card's bank code, named once the bank list is here whichever answer comes last.
    std::optional<QString> m_cardBankCode;
    // What was sent with the withdrawal, stored as the bound card once it is accepted.
    QString m_sentName;
    QString m_sentBankCode;
    QString m_sentCard;
};
