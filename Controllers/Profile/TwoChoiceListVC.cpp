/*
 * Runs a two-row setting whose check mark follows the server's answer. A tap turns the row into a
 * value, keeps it in m_sending and sends it; onRequestFinished takes it back and moves the mark on
 * success. Subclasses supply the mapping between rows and values and the request itself.
 */
#include "Controllers/Profile/TwoChoiceListVC.h"

#include "Controllers/Profile/KDWOnLineCell.h"

TwoChoiceListVC::TwoChoiceListVC(const Texts& texts, QWidget* parent)
    : BaseViewController(parent)
    , m_texts(texts)
{
}

void TwoChoiceListVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    hideTabbar();
    setCustomLabP(QString::fromUtf8(m_texts.title));
    backBtn();
    m_tableView = KDWOnLineCell::choiceTable(view(), this);
    m_tableView->show();
}

int TwoChoiceListVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 2;
}

platform::TableViewCell* TwoChoiceListVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Masking with 1 keeps the index inside the two texts.
    return KDWOnLineCell::choiceRow(
        tableView, indexPath, QString::fromUtf8(m_texts.rows[indexPath.row & 1]), indexPath.row == m_markedRow);
}

int TwoChoiceListVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int TwoChoiceListVC::heightForHeaderInSection(platform::TableView*, int)
{
    return kHeaderHeight;
}

int TwoChoiceListVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

void TwoChoiceListVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int value = valueOfRow(indexPath.row);
    // Stored before send, so that the value is in place whenever the answer arrives.
    m_sending = value;
    send(value);
}

void TwoChoiceListVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(m_texts.tag))
        return;
    // Empties m_sending on failure too, so a value is used for one answer at most; an answer that
    // finds none is treated as failed.
    const std::optional<int> sent = std::exchange(m_sending, std::nullopt);
    if (status != 200 || !sent) {
        showMbHudWithInfo(QString::fromUtf8(kFailedText));
        return;
    }
    m_markedRow = rowOfValue(*sent);
    if (m_tableView)
        m_tableView->reloadData();
}
