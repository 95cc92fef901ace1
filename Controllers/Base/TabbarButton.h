#pragma once

#include "Platform/ui/Button.h"

#include <QPointer>

class QRVBadgeView;

// A button of the root tab bar: its pictures per state, its unread badge, and no pressed look.
class TabbarButton final : public platform::Button {
    Q_OBJECT
public:
    explicit TabbarButton(const QRect& frame, QWidget* parent = nullptr);

    QRVBadgeView* badgeView() const { return m_badgeView; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setHighlighted(bool highlighted) override;

private:
    QRVBadgeView* m_badgeView;
    int m_tag = 0;
};
