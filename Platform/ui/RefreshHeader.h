#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class TableView;

// Pull-to-refresh over a table: pulled down past its own height and let go, the header stays open
// above the first row, says it is refreshing and runs the action until endRefreshing(). It lives in
// the table and moves with the content.
class RefreshHeader final : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr int kHeight = 54;
    static constexpr auto kIdleText = "下拉可以刷新";
    static constexpr auto kPullingText = "松开立即刷新";
    static constexpr auto kRefreshingText = "正在刷新数据中...";

    RefreshHeader(TableView* table, std::function<void()> action);

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    QString text() const;

    // Opens the header and runs the action, as a pull does; nothing while it is refreshing.
    void beginRefreshing();
    void endRefreshing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void setState(State state);

    QPointer<TableView> m_table;
    // The table as the event filter sees it, for comparison only: while the table is being destroyed
    // its filter still gets events, and turning the guarded pointer into a TableView then is undefined.
    const QObject* m_watchedTable;
    std::function<void()> m_action;
    QLabel* m_label;
    State m_state = State::Idle;
    int m_baseInsetTop = 0;
};

} // namespace platform
