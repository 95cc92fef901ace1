/*
 * Lets a user look up a doctor by phone number, go to the address book and work through friend
 * requests. Edits in the search field are checked one by one, and Return sends the search. Both
 * requests, the list and the search, come back through onRequestFinished, which tells them apart
 * by tag. The list reply fills m_dataArray, from which the table methods draw rows and header,
 * while a found user opens a details screen. From a row, an agreed request opens a chat through
 * the installed maker, and an open one reaches the details screen through senderModel.
 */
#include "Controllers/Friends/AddFriendsVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Friends/MobileAddressBookVC.h"
#include "Controllers/Friends/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TextChange.h"
#include "Session/AccountTool.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// One maker shared by all instances of the screen, built on first use and empty until
// setChatScreenMaker fills it.
AddFriendsVC::ChatScreenMaker& chatScreenMaker()
{
    static AddFriendsVC::ChatScreenMaker maker;
    return maker;
}

// The search field asks the screen about every change a person makes before it stays (typing,
// deleting, pasting, input methods), as the phone's text-field delegate does. Qt tells edits only
// after they happened, so the change is read off around the event and taken back when refused.
class PhoneSearchField final : public QLineEdit {
public:
    using ShouldChange = std::function<bool(int location, int length, const QString& replacement)>;
    using ShouldReturn = std::function<void()>;
    PhoneSearchField(QWidget* parent, ShouldChange shouldChange, ShouldReturn shouldReturn)
        : QLineEdit(parent)
        , m_shouldChange(std::move(shouldChange))
        , m_shouldReturn(std::move(shouldReturn))
    {
    }

protected:
    // Lets QLineEdit apply the event, compares the text before and after, and puts the old text
    // back before asking. The callback can therefore read the field as it was before the edit,
    // which the length sum in shouldChangeCharactersInRange relies on. Only then is the new text
    // put in again or the old one left standing.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return is consumed here and never reaches QLineEdit, so the field's
                // returnPressed signal isn't emitted for it.
                m_shouldReturn();
                return true;
            }
        }
        const QString before = text();
        const int cursor = cursorPosition();
        const bool handled = QLineEdit::event(event);
        const QString after = text();
        // Cursor moves, focus changes and paints leave the text alone and need no question.
        // Stopping here also matters because setText resets the cursor and the undo history.
        if (after == before)
            return handled;
        const auto [prefix, replaced, replacement] = platform::textChange(before, after);
        const int afterCursor = cursorPosition();
        {
            // Signals are blocked while the texts are swapped, so listeners don't take the putting
            // back for further edits.
            const QSignalBlocker quiet(this);
            setText(before);
        }
        if (m_shouldChange(prefix, replaced, replacement)) {
            const QSignalBlocker quiet(this);
            setText(after);
            // setText moves the cursor to the end; without this, an edit in the middle of the
            // number would throw the cursor there.
            setCursorPosition(afterCursor);
        } else {
            setCursorPosition(cursor);
        }
        return handled;
    }

private:
    ShouldChange m_shouldChange;
    ShouldReturn m_shouldReturn;
};

QWidget* addFriendsHairline(QWidget* parent, const QRectF& frame)
{
    auto* line = new QWidget(parent);
    // toAlignedRect takes the smallest whole rectangle around the frame: y 43.5 with height 0.5
    // becomes y 43 with height 1, so the line keeps a visible pixel.
    line->setGeometry(frame.toAlignedRect());
    fillBackground(line, FriendsStyle::kHairline);
    return line;
}

} // namespace

void AddFriendsVC::setChatScreenMaker(ChatScreenMaker maker)
{
    chatScreenMaker() = std::move(maker);
}

AddFriendsVC::AddFriendsVC(QWidget* parent)
    : BaseViewController(parent)
{
}

AddFriendsVC::~AddFriendsVC() = default;

void AddFriendsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("添加好友"));
    backBtn();
    hideTabbar();
    hideKeyboardByTapGesture();
    setSubViewExternNone();
    initSearchUI();
    addTableView();
}

void AddFriendsVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Asked on every appearance, so a request agreed to on the details screen shows its new state
    // on return. The reply calls reloadData, so the table from viewDidLoad must already exist.
    postFriendsList();
}

void AddFriendsVC::initSearchUI()
{
    const int W = platform::MainScreen::main().width();
    auto* searchRow = new QWidget(this);
    searchRow->setGeometry(0, 0, W, 44);
    fillBackground(searchRow, Palette::kWhite);
    imageView(searchRow, QStringLiteral("search_green"), QRect(10, 7, 30, 30));
    // The callbacks reach the screen through this; the field is a descendant of the screen and is
    // destroyed with it.
    auto* field = new PhoneSearchField(
        searchRow,
        [this](int location, int length, const QString& replacement) {
            return shouldChangeCharactersInRange(location, length, replacement);
        },
        [this] { textFieldShouldReturn(); });
    field->setGeometry(QRectF(45, 0, W - 42, 43.5).toRect());
    field->setAccessibleName(QStringLiteral("手机号"));
    field->setPlaceholderText(QStringLiteral("输入手机号添加好友"));
    field->setFrame(false);
    field->setClearButtonEnabled(true);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setFont(AppStyle::systemFont(16));
    // shouldChangeCharactersInRange and textchanged read the field through this pointer, so it
    // must be set before a person can type.
    m_searchField = field;
    addFriendsHairline(searchRow, QRectF(0, 43.5, W, 0.5));

    auto* bookRow = new QWidget(this);
    bookRow->setGeometry(0, 44, W, 44);
    fillBackground(bookRow, Palette::kWhite);
    imageView(bookRow, QStringLiteral("chat_simpleavatar"), QRect(10, 7, 30, 30));
    plainLabel(bookRow, QStringLiteral("通过手机通讯录添加好友"), FriendsStyle::kRowText,
        QRectF(45, 0, W - 42, 43.5).toRect());
    auto* open = new platform::Button(bookRow);
    open->setGeometry(0, 0, W, 44);
    open->setAccessibleName(QStringLiteral("通过手机通讯录添加好友"));
    connect(open, &platform::Button::clicked, this, [this] { addBookBtnClick(); });
    addFriendsHairline(bookRow, QRectF(0, 43.5, W, 0.5));
}

void AddFriendsVC::addTableView()
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tabView = new platform::TableView(platform::TableView::Style::Grouped, this);
    // Starts right below the two rows of 44 built in initSearchUI; changing their height means
    // changing the 88 here too.
    m_tabView->setGeometry(0, 88, screen.width(), screen.height() - 152);
    m_tabView->setRowHeight(MobileAddressBookCell::kHeight);
    m_tabView->setSectionFooterHeight(20);
    m_tabView->registerCell(QStringLiteral("cell"), [] { return new MobileAddressBookCell(QStringLiteral("cell")); });
    m_tabView->setDataSource(this);
    m_tabView->setDelegate(this);
}

void AddFriendsVC::postFriendsList()
{
    // The record class makes the reply arrive as a list of FriendRequestListModel, which
    // onRequestFinished casts back.
    post(kTagInvite, endpoint::friend_::invite, RecordClass::of<FriendRequestListModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

bool AddFriendsVC::shouldChangeCharactersInRange(int, int length, const QString& replacementString)
{
    // Computes the length the text would have. With 11 digits present, typing one more gives 11 -
    // 0 + 1 = 12 and is refused, while pasting 3 over 3 selected gives 11 and passes.
    if (m_searchField->text().size() - length + replacementString.size() >= kPhoneLength + 1) {
        showMbHudWithInfo(kTooLongText);
        return false;
    }
    // A deletion has an empty replacement, so the loop lets it through. One wrong character
    // refuses the whole paste rather than being filtered out.
    for (const QChar c : replacementString) {
        if ((c < u'0' || c > u'9') && c != u'\n') {
            showMbHudWithInfo(kDigitsOnlyText);
            return false;
        }
    }
    return true;
}

bool AddFriendsVC::textFieldShouldReturn()
{
    hideKeyBoard();
    textchanged();
    return true;
}

void AddFriendsVC::textchanged()
{
    const QString number = m_searchField->text();
    // The edit check only caps the length, so a number that is too short is caught here, before a
    // request is sent.
    if (number.size() != kPhoneLength) {
        showMbHudWithInfo(kWrongNumberText);
        return;
    }
    // No record class is given, so the reply is read as raw JSON under kTagSearch.
    postWithNoHud(kTagSearch, endpoint::friend_::search, nullptr,
        valueKeys(AccountTool::token(), "access_token", number, "mobile"));
}

void AddFriendsVC::addBookBtnClick()
{
    auto* book = new MobileAddressBookVC;
    book->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(book, true);
    else
        book->deleteLater();
}

void AddFriendsVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    // The service's own message wins; the fixed text covers a missing or empty one.
    const QString failure = msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kFailureText);
    if (tag == QLatin1String(kTagInvite)) {
        // A failed reload leaves the earlier list in place, since the array is cleared only after
        // this check.
        if (status != 200) {
            showMbHudWithInfo(failure);
            return;
        }
        m_dataArray.clear();
        for (const BaseInfoPtr& record : dataList.value_or(RecordList()))
            if (auto request = record_cast<FriendRequestListModel>(record))
                m_dataArray << *request;
        m_tabView->reloadData();
        return;
    }
    if (tag != QLatin1String(kTagSearch))
        return;
    const QJsonValue data = result ? result->value(QStringLiteral("data")) : QJsonValue();
    // The request road calls back for an answer without a found user too; that is no user to add.
    if (status != 200 || !data.isObject()) {
        showMbHudWithInfo(failure);
        return;
    }
    const QJsonObject user = data.toObject();
    auto* details = new FriendsDetailsVC;
    // The fields are set before the push because FriendsDetailsVC reads them once, while it builds
    // its views, and kFlagAdd selects its layout and button.
    details->setName(user.value(QStringLiteral("realname")).toString());
    details->setAvatar(user.value(QStringLiteral("avatar")).toString());
    // QJsonValue::toString gives an empty string for a JSON number; going through QVariant takes
    // the number as well as a string.
    details->setMobile(user.value(QStringLiteral("mobile")).toVariant().toString());
    details->setFlag(FriendsDetailsVC::kFlagAdd);
    details->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(details, true);
    else
        details->deleteLater();
    // Cleared only after a hit, so a number that found nobody stays for correction. Clearing from
    // code doesn't pass the edit check, which watches events only.
    m_searchField->clear();
    hideKeyBoard();
}

int AddFriendsVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataArray.size());
}

platform::TableViewCell* AddFriendsVC::cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    auto* cell = new MobileAddressBookCell;
    cell->setDelegate(this);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // value() gives a default-built model for a row beyond the list instead of reading out of
    // bounds.
    cell->fillDataWithInfo(m_dataArray.value(indexPath.row));
    return cell;
}

int AddFriendsVC::heightForHeaderInSection(platform::TableView*, int)
{
    // The empty header takes nearly the whole table: H - 196 plus the footer of 20 is H - 176,
    // which stays 24 below the table's H - 152.
    return m_dataArray.isEmpty() ? platform::MainScreen::main().height() - 196 : 44;
}

int AddFriendsVC::heightForFooterInSection(platform::TableView*, int)
{
    return 20;
}

QWidget* AddFriendsVC::viewForHeaderInSection(platform::TableView*, int)
{
    const int W = platform::MainScreen::main().width();
    auto* header = new QWidget;
    // Uses the same height the table is told, so the widget and its slot agree; the arguments are
    // ignored there.
    header->resize(W, heightForHeaderInSection(nullptr, 0));
    fillBackground(header, FriendsStyle::kGroupedBackground);
    if (!m_dataArray.isEmpty()) {
        plainLabel(header, QString::fromUtf8(kHeaderText), FriendsStyle::kHeader, QRect(0, 0, W, 44));
        return header;
    }
    imageView(header, QStringLiteral("expression"), QRect((W - 56) / 2, 30, 56, 56));
    plainLabel(header, QString::fromUtf8(kEmptyText), FriendsStyle::kEmptyHeader, QRect(0, 30 + 56 + 20, W, 44));
    return header;
}

void AddFriendsVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Guards the index into m_dataArray, which a reply may have replaced since the rows were
    // drawn.
    if (indexPath.row < 0 || indexPath.row >= m_dataArray.size())
        return;
    const FriendRequestListModel& request = m_dataArray[indexPath.row];
    if (request.status != FriendRequestStatus::Agreed || !chatScreenMaker())
        return;
    const std::optional<qint64> own = FriendRequestListModel::currentOwnId();
    // Each request names both parties, user and target. If the user sent it, the other party is
    // the target, otherwise the user record; the sender fields take the opposite side.
    const bool sent = request.isOwnRequest(own);
    FriendChatOpening opening;
    opening.chatter = sent ? request.target.easemobusername : request.user.easemobusername;
    opening.navTitle = sent ? request.target.realname : request.user.realname;
    opening.senderAvatar = sent ? request.user.avatar : request.target.avatar;
    opening.senderNickName = sent ? request.user.realname : request.target.realname;
    platform::ViewController* chat = chatScreenMaker()(opening);
    // The maker may decline by returning null.
    if (!chat)
        return;
    chat->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(chat, true);
    else
        chat->deleteLater();
}

void AddFriendsVC::scrollViewWillBeginDragging(platform::TableView*)
{
    hideKeyBoard();
}

// Called by a row's cell, which has this screen as its delegate. Agreed and closed requests have
// nothing left to answer; an agreed one is opened by selecting its row instead.
void AddFriendsVC::senderModel(const FriendRequestListModel& model)
{
    if (model.status == FriendRequestStatus::Agreed || model.status == FriendRequestStatus::Closed)
        return;
    auto* details = new FriendsDetailsVC;
    details->setFlag(FriendsDetailsVC::kFlagAgree);
    details->setModel(model);
    details->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(details, true);
    else
        details->deleteLater();
}
