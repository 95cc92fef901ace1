#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Friends/MobileAddressBookCell.h"
#include "Models/Contacts/MobileAddessBookModel.h"
#include "Platform/kits/AddressBook.h"

#include <QStringList>

// "手机通讯录": the contacts of the address book, matched by the service, in sections by the first
// letter of the name's pinyin with "#" last. The contacts are read and sent once, when the screen
// loads, after the user has chosen to let the app read them.
class MobileAddressBookVC final : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public MobileAddressBookCellDelegate {
    Q_OBJECT
public:
    static constexpr auto kTagMatch = "friend_match";
    static constexpr auto kNoName = "无名";
    static constexpr auto kNoPhone = " ";
    static constexpr auto kRefusedText = "无法读取通讯录";
    static constexpr auto kAlreadyFriendText = "已是您的好友";
    static constexpr auto kNoMobileText = "此人没有手机号码，无法添加";

    explicit MobileAddressBookVC(QWidget* parent = nullptr);
    ~MobileAddressBookVC() override;

    // A contact's name and phone as sent: first name then last name, or "无名"; the first number
    // without "-" when that is 11 characters starting with "1", else " ". A "," of the name becomes
    // "，", since the names travel joined by ",".
    static QString nameOf(const platform::AddressBookPerson& person);
    static QString phoneOf(const platform::AddressBookPerson& person);
    // The records in sections: the index letters with "#" last, and the records of each.
    struct Sections {
        QStringList letters;
        QList<QList<MobileAddessBookModel>> records;
    };
    static Sections sortingArray(const QList<MobileAddessBookModel>& people);

    const QStringList& nameArray() const { return m_nameArray; }
    const QStringList& phoneArray() const { return m_phoneArray; }
    const QList<MobileAddessBookModel>& peopleArray() const { return m_peopleArray; }
    const QStringList& pyDataSource() const { return m_sections.letters; }
    const QList<QList<MobileAddessBookModel>>& dataSource() const { return m_sections.records; }
    platform::TableView* tableV() const { return m_tableV; }
    platform::ProgressHud* hudShow() const { return m_hudShow; }

    void ReadAllPeoples();
    void postAddessBookList();
    void senderModelOfAddessBook(const MobileAddessBookModel& model) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    QString titleForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void gotPeople(const std::optional<QList<platform::AddressBookPerson>>& people);
    void hideLoading();

    QStringList m_nameArray;
    QStringList m_phoneArray;
    QList<MobileAddessBookModel> m_peopleArray;
    Sections m_sections;
    platform::TableView* m_tableV = nullptr;
    QPointer<platform::ProgressHud> m_hudShow;
};
