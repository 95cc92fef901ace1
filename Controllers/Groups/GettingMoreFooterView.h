#pragma once

#include <QLabel>
#include <QWidget>

namespace platform {
class SpinnerView;
}

// The footer of a paged list: 0 and 1 show nothing, 2 a turning spinner, 3 "noMore", 4
// "loadDataFailed". Any other state is kept and changes nothing on screen.
class GettingMoreFooterView final : public QWidget {
    Q_OBJECT
public:
    explicit GettingMoreFooterView(QWidget* parent = nullptr);

    qint64 state() const { return m_state; }
    void setState(qint64 state);
    platform::SpinnerView* activity() const { return m_activity; }
    QLabel* label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 m_state = 0;
    platform::SpinnerView* m_activity;
    QLabel* m_label;
};
