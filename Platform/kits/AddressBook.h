#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// One contact as the phone's address book keeps it: the parts of the name and the phone numbers in
// the card's order.
struct AddressBookPerson {
    QString firstName;
    QString lastName;
    QStringList phones;

    bool operator==(const AddressBookPerson&) const = default;
};

// The phone's address book. Access is asked for every time; the answer comes later, on the GUI
// thread: the people, or none when the user refused.
class AddressBook {
public:
    using Completion = std::function<void(const std::optional<QList<AddressBookPerson>>& people)>;

    virtual ~AddressBook() = default;
    // The address book of this machine: a vCard file the user chooses (LocalAddressBook).
    static std::shared_ptr<AddressBook> createDefault();

    // Exactly one completion per call.
    virtual void requestAccess(QWidget* parent, Completion completion) = 0;

    // The contacts of vCard text (2.1, 3.0 or 4.0, any mix), in the file's order. What is not a card
    // is skipped; random bytes give no contacts.
    static QList<AddressBookPerson> readVCards(QIODevice& device);
    static QList<AddressBookPerson> readVCards(const QByteArray& data);
};

// A desktop has no address book of its own: the user exports the phone's contacts as a vCard file
// and chooses it. Choosing the file is the consent; cancelling refuses. Nothing of the file is kept.
// A file named in the configuration ("addressbook/file") is read instead, without asking.
class LocalAddressBook final : public AddressBook {
public:
    void requestAccess(QWidget* parent, Completion completion) override;
};

} // namespace platform
