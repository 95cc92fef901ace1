/*
 * Edits how the doctor side's income from a service is divided among its members. Loading sends
 * two requests, one for the general percentages in the header and one for the member rows. Percent
 * edits and added members change m_dataArray locally until saved, while a swiped row is deleted on
 * the server at once and comes back if that fails. Being a manager and the service's
 * dividends_open value decide what the user may do. Answers end in a table reload, which also
 * refreshes the header text.
 */
#include "Controllers/Services/DivideIntoViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/AddPartnerViewController.h"
#include "Controllers/Services/ServiceFieldEditor.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QLabel>
#include <QPainter>

namespace divide_into_detail {

constexpr int kTopBars = 64;
constexpr int kSumHeight = 36;
constexpr int kGridRowHeight = 30;

// Three rows of three cells with hairlines on every border; the first row on pale yellow.
class ProportionGrid final : public QWidget {
public:
    ProportionGrid(const QStringList& texts, QWidget* parent)
        : QWidget(parent)
    {
        // The grid only displays, so mouse events pass through to the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        for (int i = 0; i < 9 && i < texts.size(); ++i) {
            QLabel* cell = plainLabel(this, texts[i], ServicesStyle::kGridCell);
            m_cells << cell;
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const double cellWidth = width() / 3.0;
        // Cells fill row by row: index 5 is column 2, row 1. At a width of 355 the columns start
        // at 0, 118 and 236, and the extra pixel makes each 119 wide, so the last one ends exactly
        // at 355 despite the truncation.
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry(
                int(cellWidth * (i % 3)), kGridRowHeight * (i / 3), int(cellWidth) + 1, kGridRowHeight);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Palette::kWhite);
        p.fillRect(QRect(0, 0, width(), kGridRowHeight), Palette::kCreamBackground);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::kHairline, 0.8));
        // Every line inside the widget: the outer ones half a line in from its edges.
        const double cellWidth = width() / 3.0;
        // Three cells need four lines in each direction. At a width of 300 the vertical ones stand
        // at 0.4, 100.4, 200.4 and 299.6.
        for (int i = 0; i <= 3; ++i) {
            const double x = i == 3 ? width() - 0.4 : 0.4 + cellWidth * i;
            p.drawLine(QPointF(x, 0), QPointF(x, height()));
            const double y = i == 3 ? height() - 0.4 : 0.4 + kGridRowHeight * i;
            p.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }

private:
    QList<QLabel*> m_cells;
};

// A grey 14-point paragraph at the top, as many lines as it takes; returns its bottom.
int addParagraph(QWidget* parent, const QString& text, int top, int width)
{
    const LabelStyle style { .fontSize = 14, .color = Palette::kSecondaryText, .wordWrap = true };
    // Measured with the same font and width the label gets; if they differed, the wrapped text
    // could be cut off or leave a gap.
    const int height = wrappedTextHeight(fontOf(style), text, width);
    plainLabel(parent, text, style, QRect(10, top, width, height));
    return top + height;
}

} // namespace divide_into_detail

DivideIntoViewController::DivideIntoViewController(QWidget* parent)
    : BaseViewController(parent)
{
    // Observers are added on construction, before the view is loaded, so their handlers must cope
    // with a table that does not exist yet.
    auto& center = platform::Services::notifications();
    center.addObserver(kAddedNotification, this, [this](const platform::Notification& n) { addDivideModel(n.object); });
    center.addObserver(UIViewControllerDismissKeyboard::UIKeyboardWillShowNotification, this,
        [this](const platform::Notification& n) { keyboardWasShown(n); });
    center.addObserver(UIViewControllerDismissKeyboard::UIKeyboardWillHideNotification, this,
        [this](const platform::Notification&) { keyboardWillBeHidden(); });
}

DivideIntoViewController::~DivideIntoViewController()
{
    // The callbacks hold a bare this and must not outlive the page.
    platform::Services::notifications().removeObserver(this);
}

void DivideIntoViewController::setDocServiceModel(const BaseInfoPtr& record)
{
    // Works on a clone, apart from the caller's record. With a null record the page has no
    // service: dividends_open counts as 0 and requests send service id 0.
    m_docServiceModel = record ? record->clone() : nullptr;
}

QString DivideIntoViewController::proportionText(const QString& fraction)
{
    // Also the case before the percentages have arrived, so the header first shows 0% in those
    // cells.
    if (fraction.trimmed().isEmpty())
        return QStringLiteral("0%");
    // Rounds to whole percents: a value of 0.35 gives 35% and 0.126 gives 13%.
    return QString::asprintf("%.0f%%", DivideModel::percentValue(fraction) * 100);
}

double DivideIntoViewController::sumOf(const QList<std::shared_ptr<DivideModel>>& rows)
{
    double sum = 0;
    for (const auto& row : rows)
        sum += DivideModel::percentValue(row->percent);
    return sum;
}

bool DivideIntoViewController::isManager() const
{
    return AccountTool::personType() == QLatin1String(SessionKeys::manager);
}

int DivideIntoViewController::dividendsOpen() const
{
    // A clinic's own service has no such field: it counts as closed.
    return m_docServiceModel ? ServiceFieldEditor::field(*m_docServiceModel, "dividends_open").toInt() : 0;
}

bool DivideIntoViewController::mayEdit() const
{
    // Looser than mayUseButtons: for someone who is not a manager, a dividends_open of 2 would
    // allow the edit title and swipe-to-delete but not the add and save buttons, which need
    // exactly 1.
    return isManager() || dividendsOpen() != 0;
}

bool DivideIntoViewController::mayUseButtons() const
{
    return isManager() || dividendsOpen() == 1;
}

void DivideIntoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // May go out before setupView, because its answer only stores texts and reloads the table if
    // there is one. The list request has to wait until after setupView, since its answer can lead
    // to showSum, which uses m_sumLabel unchecked.
    post(kProportionTag, endpoint::dividend::percentage, nullptr, valueKeys(AccountTool::token(), "access_token"));
    setupView();
    const qint64 serviceId = m_docServiceModel ? ServiceFieldEditor::field(*m_docServiceModel, "id").toLongLong() : 0;
    post(kListTag, endpoint::dividend::list, RecordClass::of<DivideModel>(),
        valueKeys(AccountTool::token(), "access_token", QString::number(serviceId), "doctor_service_id"));
    hideKeyboardByTapGesture();
}

void DivideIntoViewController::setupView()
{
    using namespace divide_into_detail;
    setNaviBarButtonItemImage(
        QStringLiteral("back"), 0, 10, 12, 20, QString(), [this] { backToPopPage(); }, QStringLiteral("left"),
        Palette::kWhite);
    setCustomLabP(QString::fromUtf8(mayEdit() ? kEditTitle : kReadTitle));
    const platform::MainScreen& screen = platform::MainScreen::main();
    fillBackground(view(), AppStyle::kBackground);
    m_sumLabel = plainLabel(view(), QString(), ServicesStyle::kSum, QRect(0, kTopBars, screen.width(), kSumHeight));
    m_sumLabel->setObjectName(QStringLiteral("divideSum"));
    fillBackground(m_sumLabel, Palette::kCreamBackground);
    m_sumLabel->hide();
    // 64 + 36 = 100, the table's resting position. The keyboard handlers calculate from it and
    // return to it.
    m_tableTop = kTopBars + kSumHeight;
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setGeometry(0, m_tableTop, screen.width(), screen.height() - m_tableTop);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->registerCell(
        QString::fromLatin1(DividePartnerCell::kReuseIdentifier), [] { return new DividePartnerCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Keeps the sum readable when the table slides up beneath it for the keyboard.
    m_sumLabel->raise();
}

// Builds a new header on each call from the current percentages and stacks its parts downwards,
// each placed from the bottom of the one before. The caller owns the result.
QWidget* DivideIntoViewController::makeHeader() const
{
    using namespace divide_into_detail;
    const int w = platform::MainScreen::main().width();
    const int textWidth = w - 20;
    auto* header = new QWidget;
    fillBackground(header, AppStyle::kBackground);
    plainLabel(header, QStringLiteral("分成比例说明："), ServicesStyle::kShareCaption, QRect(10, 20, textWidth, 20));
    int bottom = addParagraph(header, QStringLiteral("1、每项服务的每笔订单收益分成比例："), 50, textWidth);
    // Nine texts, row by row: the captions, then the smart terminal's percentages from the Kite
    // fields, then the mobile ones.
    const QStringList texts { QStringLiteral("客户端"), QStringLiteral("医生方"), QStringLiteral("ziz平台方"),
        QStringLiteral("ziz智能终端"), proportionText(m_doctorPercentageKite), proportionText(m_platformPercentageKite),
        QStringLiteral("移动端"), proportionText(m_doctorPercentage), proportionText(m_platformPercentage) };
    auto* grid = new ProportionGrid(texts, header);
    grid->setObjectName(QStringLiteral("proportionGrid"));
    // If the paragraph above ends at 70, the grid runs from 80 to 170 and the next paragraph
    // starts at 180.
    grid->setGeometry(10, bottom + 10, textWidth, 3 * kGridRowHeight);
    bottom = addParagraph(header,
        QStringLiteral("医生方的收益重新以100%的比例进行分配，按管理员设置的分配对象及比例进行自动结算。"),
        grid->geometry().bottom() + 1 + 10, textWidth);
    bottom = addParagraph(header,
        QStringLiteral("2、医生如需要修改分成比例请联系云诊所管理员，修改的分配比例即时生效且不会影响历史订单及收益。"),
        bottom + 10, textWidth);
    // The height follows from the wrapped paragraphs, so it differs with the screen width;
    // heightForHeaderInSection reads it from here.
    header->resize(w, bottom + 20);
    return header;
}

int DivideIntoViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataArray.size());
}

platform::TableViewCell* DivideIntoViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<DividePartnerCell>(indexPath);
    const std::shared_ptr<DivideModel>& row = m_dataArray.at(indexPath.row);
    // Set again whenever a row is shown, and before the cell is filled, because the cell gets this
    // flag through the record. Manager rights are passed separately.
    row->canEditDivide = dividendsOpen() != 0;
    cell->setDDelegate(this);
    // Marks the page as changed, which makes backToPopPage ask before leaving.
    cell->setTextChangeBlock([this] { m_isEtid = true; });
    cell->fillDataWithInfo(*row, indexPath.row, isManager());
    return cell;
}

bool DivideIntoViewController::canSwipeToDeleteRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return mayEdit();
}

QString DivideIntoViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath&)
{
    return QString::fromUtf8(kDeleteTitle);
}

void DivideIntoViewController::commitDeleteForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (!mayEdit() || indexPath.row < 0 || indexPath.row >= m_dataArray.size())
        return;
    m_isEtid = true;
    // The row leaves the list before the server has answered. The record and its index are queued
    // before the request is sent, so deleteFinished can restore the row.
    m_deletedDivideModel = m_dataArray.takeAt(indexPath.row);
    m_pendingDeletes.push_back({ m_deletedDivideModel, indexPath.row });
    postWithNoHud(kDeleteTag, endpoint::dividend::delete_, nullptr,
        valueKeys(AccountTool::token(), "access_token", QString::number(m_deletedDivideModel->id), "dividend_id"));
    // Only the visibility is settled here; the sum's text is recalculated when the answer arrives.
    m_sumLabel->setVisible(!m_dataArray.isEmpty());
    tableView->reloadData();
}

int DivideIntoViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return DividePartnerCell::kHeight;
}

int DivideIntoViewController::heightForHeaderInSection(platform::TableView*, int)
{
    // Builds a complete header just to measure it, and the unique_ptr frees it again. The table
    // gets a separate one from viewForHeaderInSection.
    std::unique_ptr<QWidget> header(makeHeader());
    return header->height();
}

QWidget* DivideIntoViewController::viewForHeaderInSection(platform::TableView*, int)
{
    return makeHeader();
}

int DivideIntoViewController::heightForFooterInSection(platform::TableView*, int)
{
    return kFooterHeight;
}

QWidget* DivideIntoViewController::viewForFooterInSection(platform::TableView*, int)
{
    auto* footer = new QWidget;
    footer->resize(platform::MainScreen::main().width(), kFooterHeight);
    // Without the right to use the buttons the footer is blank but keeps its height.
    if (!mayUseButtons())
        return footer;
    platform::Button* add
        = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kAddPartnerTitle));
    add->setParent(footer);
    add->move(add->x(), 10);
    connect(add, &platform::Button::clicked, this, [this] { addPartner(); });
    platform::Button* save = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QString::fromUtf8(kSaveTitle));
    save->setParent(footer);
    // Starts 10 below the add button, where the + 1 again makes up for QRect::bottom(). With a
    // 44-high add button at 10, save would start at 64.
    save->move(save->x(), add->geometry().bottom() + 1 + 10);
    connect(save, &platform::Button::clicked, this, [this] { divideBtnClick(); });
    return footer;
}

bool DivideIntoViewController::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

void DivideIntoViewController::postWith(const DivideModel& divideModel, int currentRow)
{
    // Indexes outside the list are ignored. Otherwise the record is overwritten in place and the
    // sum follows at once, without a table reload.
    if (currentRow < 0 || currentRow >= m_dataArray.size())
        return;
    *m_dataArray[currentRow] = divideModel;
    showSum();
}

void DivideIntoViewController::refusedPercentText()
{
    showMbHudWithInfo(kDigitsText);
}

void DivideIntoViewController::showSum()
{
    // kSumFormat is a printf format and has to take exactly one double.
    m_sumLabel->setText(QString::asprintf(kSumFormat, sumOf(m_dataArray)));
    m_sumLabel->setVisible(!m_dataArray.isEmpty());
}

RecordList DivideIntoViewController::memberList() const
{
    RecordList list;
    for (const auto& row : m_dataArray)
        list << row;
    return list;
}

void DivideIntoViewController::divideBtnClick()
{
    hideKeyBoard();
    // Ids and percents are paired by position only. Members 7 and 9 with 0.6 and 0.4 go out as
    // "7,9" and "0.6,0.4". A blank percent still keeps its place between the commas, so the later
    // pairs stay aligned.
    QStringList userIds;
    QStringList percents;
    for (const auto& row : m_dataArray) {
        userIds << row->member_id;
        percents << row->percent;
    }
    const qint64 serviceId = m_docServiceModel ? ServiceFieldEditor::field(*m_docServiceModel, "id").toLongLong() : 0;
    post(kSaveTag, endpoint::dividend::edit, nullptr,
        valueKeys(AccountTool::token(), "access_token", userIds.join(u','), "user_ids", percents.join(u','), "percents",
            QString::number(serviceId), "doctor_service_id"));
}

void DivideIntoViewController::addPartner()
{
    hideKeyBoard();
    auto* partner = new AddPartnerViewController;
    partner->setDocServiceModel(m_docServiceModel);
    partner->setClinicModel(m_clinicModel);
    if (!m_dataArray.isEmpty()) {
        // The next page gets copies of the members, so it cannot change the rows here directly.
        QList<DivideModel> members;
        for (const auto& row : m_dataArray)
            members << *row;
        partner->setDataArray(members);
    }
    // The new page has no parent, so without a navigation controller it has to be deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(partner, true);
    else
        delete partner;
}

void DivideIntoViewController::addDivideModel(const QVariant& object)
{
    // A notification that carries no DivideModel is ignored.
    const auto member = record_cast<DivideModel>(object.value<BaseInfoPtr>());
    if (!member)
        return;
    // A fresh copy, so editing the row does not alter the sender's record.
    m_dataArray << std::make_shared<DivideModel>(*member);
    if (m_tableView)
        m_tableView->reloadData();
}

void DivideIntoViewController::backToPopPage()
{
    hideKeyBoard();
    // Nothing was typed or deleted, so the page can close without a question.
    if (!m_isEtid) {
        leftAc();
        return;
    }
    // Keeps the page alive while the question is open. Index 1 is the confirm button; cancelling
    // stays on the page.
    const platform::Retained<DivideIntoViewController> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(kBackQuestion), QStringLiteral("取消"),
        { QStringLiteral("确定") }, [self](int index) {
            if (self && index == 1)
                self->leftAc();
        });
}

void DivideIntoViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_tableView)
        m_tableView->setEditing(false);
}

void DivideIntoViewController::keyboardWasShown(const platform::Notification& notification)
{
    const platform::KeyboardFrameChange change = platform::KeyboardFrameChange::from(notification);
    // With the table resting at 100 and a keyboard 260 high, the target is 100 + 100 - 260 = -60.
    // It is worked out from m_tableTop and not from the current position, so repeated
    // notifications do not add up.
    moveTable(m_tableTop + 100 - int(change.end.height()));
}

void DivideIntoViewController::keyboardWillBeHidden()
{
    moveTable(m_tableTop);
}

void DivideIntoViewController::moveTable(int to)
{
    if (!m_tableView)
        return;
    // Starts from where the table is now, so a move that begins during another does not jump back
    // first. From 100 to -60, the halfway point t = 0.5 gives 20.
    const int from = m_tableView->y();
    QPointer<platform::TableView> table = m_tableView;
    platform::Animation::run(this, kKeyboardMs, [table, from, to](double t) {
        if (table)
            table->move(table->x(), int(std::lround(from + (to - from) * t)));
    });
}

void DivideIntoViewController::deleteFinished(qint64 status, const std::optional<QString>& msg)
{
    if (m_pendingDeletes.isEmpty())
        return;
    // Answers are matched to deletions in the order they were sent, oldest first. On failure the
    // row returns to its old index, or to the end if the list has become shorter: index 4 with
    // three rows left becomes 3.
    const PendingDelete pending = m_pendingDeletes.takeFirst();
    if (status == 200) {
        showSum();
        // Announced only once the server has confirmed, with the members that remain.
        platform::Services::notifications().post(kDeleteNotification, QVariant::fromValue(memberList()));
        return;
    }
    // The server kept the member: the row comes back where it was, and the user learns why.
    m_dataArray.insert(std::min<qsizetype>(pending.index, m_dataArray.size()), pending.row);
    showSum();
    showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kSlowText));
}

void DivideIntoViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kProportionTag)) {
        // A failure is silent here: the header keeps the texts it had.
        if (status == 200 && result) {
            const QJsonObject data = result->value(QStringLiteral("data")).toObject();
            const auto text = [&data](const char* key) {
                const QJsonValue v = data.value(QLatin1String(key));
                // The value may be a JSON number or a string. Sixteen digits keep 0.35 as "0.35",
                // where seventeen would give 0.34999999999999998. A missing key gives an empty
                // text, which the header shows as 0%.
                return v.isDouble() ? QString::number(v.toDouble(), 'g', 16) : v.toString();
            };
            m_doctorPercentage = text("doctor_percentage");
            m_platformPercentage = text("platform_percentage");
            m_doctorPercentageKite = text("doctor_percentage_kite");
            m_platformPercentageKite = text("platform_percentage_kite");
        }
    } else if (tag == QLatin1String(kListTag)) {
        if (status == 200) {
            // Rows are appended, not replaced. That fits a list requested once per page; a second
            // request would need the array cleared first.
            for (const auto& row : records_cast<DivideModel>(dataList.value_or(RecordList())))
                m_dataArray << row;
            if (!m_dataArray.isEmpty())
                showSum();
        } else {
            showMbHudWithInfo(kSlowText);
        }
    } else if (tag == QLatin1String(kSaveTag)) {
        if (status == 200) {
            platform::Services::statusHud().showSuccess(QString::fromUtf8(kDoneText));
            // Observers get the saved members before the page closes, which happens after a delay
            // that leaves the success message visible.
            platform::Services::notifications().post(kModifyNotification, QVariant::fromValue(memberList()));
            popAfter(kCloseDelayMs);
        } else if (status == 400 && msg && !msg->isEmpty()) {
            showMbHudWithInfo(*msg);
        } else {
            showMbHudWithInfo(kSlowText);
        }
    } else if (tag == QLatin1String(kDeleteTag)) {
        deleteFinished(status, msg);
    }
    // Runs for the percentages as well, because they are shown in the table's section header.
    if (m_tableView)
        m_tableView->reloadData();
}
