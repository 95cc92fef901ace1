#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/kits/MessagingTypes.h"

class ContactView;
namespace platform {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform

// A group's black list as member tiles. A long press shows the delete badges, a tap hides them; a
// badge takes its user off the list.
class GroupBansViewController final : public BaseViewController {
    Q_OBJECT
public:
    explicit GroupBansViewController(const platform::MessagingGroup& group, QWidget* parent = nullptr);

    const platform::MessagingGroup& group() const { return m_group; }
    QWidget* scrollView();
    platform::LongPressGestureRecognizer* longPress() const { return m_longPress; }
    bool isUpdate() const { return m_isUpdate; }
    bool isEditing() const { return m_isEditing; }
    QList<ContactView*> tiles() const;

    void fetchGroupBans();
    void refreshScrollView();
    void setScrollViewEditing(bool editing);
    void leftAc() override;

protected:
    void viewDidLoad() override;

private:
    void unblock(qint64 index);

    platform::MessagingGroup m_group;
    QWidget* m_scrollView = nullptr;
    platform::LongPressGestureRecognizer* m_longPress = nullptr;
    platform::TapGestureRecognizer* m_tap = nullptr;
    bool m_isUpdate = false;
    bool m_isEditing = false;
};
