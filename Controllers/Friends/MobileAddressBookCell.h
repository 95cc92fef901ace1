#pragma once

#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Contacts/MobileAddessBookModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <optional>

namespace platform {
class Button;
} // namespace platform

// Told which row's button was pressed; each call has an empty default.
class MobileAddressBookCellDelegate {
public:
    virtual ~MobileAddressBookCellDelegate() = default;
    virtual void senderModel(const FriendRequestListModel& model) { (void)model; }
    virtual void senderModelOfAddessBook(const MobileAddessBookModel& model) { (void)model; }
};

// A person with avatar, name, "手机号：…" and a button: a contact of the address book ("添加") or a
// friend request, which shows the other party and where the request stands.
class MobileAddressBookCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kAddTitle = "添加";
    static constexpr auto kWaitingTitle = "等待验证";
    static constexpr auto kAcceptTitle = "接受";
    static constexpr auto kAddedTitle = "已添加";
    static constexpr int kHeight = 60;

    explicit MobileAddressBookCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    void setDelegate(MobileAddressBookCellDelegate* delegate) { m_delegate = delegate; }
    void fillDataWithInfoOfBookModel(const MobileAddessBookModel& model);
    void fillDataWithInfo(const FriendRequestListModel& model);
    void addBtnClick();

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* nameLab() const { return m_nameLab; }
    QLabel* phoneLab() const { return m_phoneLab; }
    platform::Button* addBtn() const { return m_addBtn; }
    std::optional<qint64> user_id() const { return m_userId; }

private:
    void setButton(const QString& title, bool action, const QRect& frame);

    MobileAddressBookCellDelegate* m_delegate = nullptr;
    QLabel* m_headImgView;
    QLabel* m_nameLab;
    QLabel* m_phoneLab;
    platform::Button* m_addBtn;
    QRect m_buttonFrame;
    std::optional<MobileAddessBookModel> m_bookModel;
    std::optional<FriendRequestListModel> m_model;
    std::optional<qint64> m_userId;
};
