#pragma once

#include "Platform/kits/AddressBook.h"

#include <optional>

namespace fakes {

// The address book of the tests: holds each access request until the test answers it with people
// (access given) or with nothing (refused).
class AddressBookFake final : public platform::AddressBook {
public:
    void requestAccess(QWidget*, Completion completion) override
    {
        ++requests;
        m_pending = std::move(completion);
    }
    bool isAsking() const { return bool(m_pending); }
    // Answers the open request; false when none is open.
    bool answer(const std::optional<QList<platform::AddressBookPerson>>& people)
    {
        if (!m_pending)
            return false;
        Completion done = std::move(m_pending);
        m_pending = nullptr;
        done(people);
        return true;
    }

    int requests = 0;

private:
    Completion m_pending;
};

} // namespace fakes
