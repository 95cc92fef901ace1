#pragma once

#include "Platform/kits/AddressBook.h"
#include "Platform/ui/NavigationController.h"

#include <QList>
#include <functional>
#include <optional>

namespace platform {

// The phone's contact picker, presented modally: it lists the people of the address book, then the
// phone numbers of the chosen person, and hands the person's full name and the chosen number to the
// caller (a person without numbers is handed over with an empty number). It stays open after a choice: the caller
// dismisses it when it takes the number, and leaves it open when it refuses one. "取消" closes it. A refused or missing
// address book lists nobody.
class ContactPickerViewController final : public NavigationController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "通讯录";
    static constexpr auto kCancelTitle = "取消";
    static constexpr auto kNoNameText = "无姓名";

    using PhoneChosen = std::function<void(const QString& fullName, const QString& phone)>;

    ContactPickerViewController();
    ~ContactPickerViewController() override;

    void setOnPhoneChosen(PhoneChosen chosen) { m_onPhoneChosen = std::move(chosen); }
    void setOnCancel(std::function<void()> cancelled) { m_onCancel = std::move(cancelled); }

    // The name as the phone composes it: family name first and no space for Chinese names, the given
    // name first otherwise.
    static QString fullName(const AddressBookPerson& person);

    // The people once the address book answered; none before.
    const std::optional<QList<AddressBookPerson>>& people() const { return m_people; }
    // What a tap on the rows does: a person shows that person's numbers; a number is chosen.
    void choosePerson(int index);
    void choosePhone(int index);
    void cancel();
    // The person whose numbers are shown, if any.
    std::optional<int> shownPerson() const { return m_person; }

protected:
    void viewDidLoad() override;

private:
    class List;
    void showPeople(const std::optional<QList<AddressBookPerson>>& people);

    List* m_peopleList;
    std::optional<QList<AddressBookPerson>> m_people;
    std::optional<int> m_person;
    PhoneChosen m_onPhoneChosen;
    std::function<void()> m_onCancel;
    bool m_asked = false;
};

} // namespace platform
