#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class TableView;

// Load-more under a table's last row: when the person scrolls it fully into view (or taps it) it
// says it is loading and runs the action until endRefreshing(). Once told there is no more data it
// says so and stays quiet. It becomes the table's footer view; the table owns it.
class RefreshFooter final : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Refreshing, NoMoreData };
    static constexpr int kHeight = 44;
    static constexpr auto kIdleText = "点击或上拉加载更多";
    static constexpr auto kRefreshingText = "正在加载更多的数据...";
    static constexpr auto kNoMoreDataText = "已经全部加载完毕";

    RefreshFooter(TableView* table, std::function<void()> action);

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    QString text() const;

    // Runs the action as scrolling to the end does; nothing while loading or without more data.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setState(State state);

    QPointer<TableView> m_table;
    std::function<void()> m_action;
    QLabel* m_label;
    State m_state = State::Idle;
    int m_lastOffsetY = 0;
};

} // namespace platform
