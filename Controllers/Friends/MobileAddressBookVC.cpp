/*
 * Loads the phone's contacts, has the server match them and shows the result as a sectioned table.
 * viewDidLoad puts up the loading HUD and asks for access; the answer goes through gotPeople into
 * two parallel lists, which postAddessBookList sends as comma-joined strings. onRequestFinished
 * decodes the returned records, groups them with sortingArray and reloads the table, whose data
 * source methods read only m_sections. A tap on a row's button comes back through the cell
 * delegate and either shows a hint or opens the details screen.
 */
#include "Controllers/Friends/MobileAddressBookVC.h"

#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Utils/Text/ChineseString.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QUrl>

namespace {

// Climbs to the topmost parent; a screen that has no parent yet is returned itself.
QWidget* windowOfScreen(QWidget* screen)
{
    QWidget* top = screen;
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

} // namespace

MobileAddressBookVC::MobileAddressBookVC(QWidget* parent)
    : BaseViewController(parent)
{
}

MobileAddressBookVC::~MobileAddressBookVC()
{
    // The HUD is a child of the top window and not of this screen, so it would stay up if the
    // screen were closed while waiting.
    hideLoading();
}

QString MobileAddressBookVC::nameOf(const platform::AddressBookPerson& person)
{
    QString name = person.firstName + person.lastName;
    if (name.isEmpty())
        return QString::fromUtf8(kNoName);
    // The server cuts the joined names at every ","; a comma of a name would shift every later name
    // onto the wrong phone.
    return name.replace(u',', QChar(0xFF0C));
}

QString MobileAddressBookVC::phoneOf(const platform::AddressBookPerson& person)
{
    // The placeholder is a single space and not a skipped entry, so that the phone list keeps one
    // entry for each name and the positions still match.
    if (person.phones.isEmpty())
        return QString::fromLatin1(kNoPhone);
    // Only the first number counts, even when a later one would fit. Dashes go before the length
    // test: 13 characters with two dashes become 11 and pass, while a number with a leading "+" or
    // with inner spaces does not.
    QString phone = person.phones.first();
    phone.remove(u'-');
    if (phone.size() == 11 && phone.startsWith(u'1'))
        return phone;
    return QString::fromLatin1(kNoPhone);
}

MobileAddressBookVC::Sections MobileAddressBookVC::sortingArray(const QList<MobileAddessBookModel>& people)
{
    QStringList names;
    names.reserve(people.size());
    for (const MobileAddessBookModel& record : people)
        names << record.realname;
    // Sorted entries carry their record's position, so records of equal names keep their own phones.
    Sections sections;
    // A section is opened whenever the letter differs from the previous one, which gives one
    // section per letter only because the entries arrive sorted. names was filled in the order of
    // people, so entry.index is valid for both.
    for (const ChineseString& entry : ChineseString::ReturnSortChineseArrar(names)) {
        const QString letter(entry.indexLetter());
        if (sections.letters.isEmpty() || sections.letters.back() != letter) {
            sections.letters << letter;
            sections.records << QList<MobileAddessBookModel>();
        }
        sections.records.back() << people[entry.index];
    }
    // Sorting leaves "#" in front; #, A, B becomes A, B, #. Both lists must move together, since a
    // letter and its records share an index. With "#" alone the move changes nothing.
    if (!sections.letters.isEmpty() && sections.letters.first() == QLatin1String("#")) {
        sections.letters.move(0, sections.letters.size() - 1);
        sections.records.move(0, sections.records.size() - 1);
    }
    return sections;
}

void MobileAddressBookVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("手机通讯录"));
    backBtn();
    hideTabbar();
    setSubViewExternNone();
    auto* hud = new platform::ProgressHud(windowOfScreen(this));
    hud->setMode(platform::ProgressHud::Mode::Indeterminate);
    hud->setLabelText(QString::fromUtf8(kLoadingText));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setDimBackground(false);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    m_hudShow = hud;

    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tableV = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableV->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableV->setRowHeight(MobileAddressBookCell::kHeight);
    // The identifier has to be the one that cellForRowAtIndexPath dequeues with.
    m_tableV->registerCell(QStringLiteral("cell"), [] { return new MobileAddressBookCell(QStringLiteral("cell")); });
    m_tableV->setDataSource(this);
    m_tableV->setDelegate(this);
    // Comes last, so that the HUD and the table already exist however soon the answer arrives.
    ReadAllPeoples();
}

// May be called repeatedly: a refusal or a server answer calls it, and the destructor calls it
// again. Once the pointer is null a further call does nothing.
void MobileAddressBookVC::hideLoading()
{
    if (m_hudShow)
        m_hudShow->hide(false);
    m_hudShow = nullptr;
}

void MobileAddressBookVC::ReadAllPeoples()
{
    // The screen stays alive until the user has answered, even if closed meanwhile.
    const platform::Retained<MobileAddressBookVC> self(this);
    platform::Services::get<platform::AddressBook>().requestAccess(
        this, [self](const std::optional<QList<platform::AddressBookPerson>>& people) {
            if (self)
                self->gotPeople(people);
        });
}

void MobileAddressBookVC::gotPeople(const std::optional<QList<platform::AddressBookPerson>>& people)
{
    // No value means the contacts could not be read, which ends the wait here; an empty list is a
    // readable book without contacts and goes on.
    if (!people) {
        hideLoading();
        showMbHudWithInfo(kRefusedText);
        return;
    }
    // Each person adds exactly one entry to both lists, so equal positions mean the same contact.
    // The lists are appended to and not cleared, which relies on one read per screen.
    for (const platform::AddressBookPerson& person : *people) {
        m_nameArray << nameOf(person);
        m_phoneArray << phoneOf(person);
    }
    // An empty book is still sent: the answer is what ends the wait.
    postAddessBookList();
}

void MobileAddressBookVC::postAddessBookList()
{
    // Each name is escaped on its own and the "," between them stays as it is, so that the service
    // can cut the list before it unescapes the names.
    QStringList escaped;
    escaped.reserve(m_nameArray.size());
    for (const QString& name : std::as_const(m_nameArray))
        escaped << QString::fromLatin1(QUrl::toPercentEncoding(name));
    // For the names "A B" and "C" this gives "A%20B,C".
    const QString names = escaped.join(u',');
    // valueKeys takes each value before its key. The phones are joined in the same order as the
    // names.
    postWithNoHud(kTagMatch, endpoint::friend_::match, RecordClass::of<MobileAddessBookModel>(),
        valueKeys(AccountTool::token(), "access_token", names, "name", m_phoneArray.join(u','), "mobile"));
}

void MobileAddressBookVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kTagMatch))
        return;
    // Done before the status check, so that a failed request also ends the wait; the table then
    // keeps what it had.
    hideLoading();
    if (status != 200)
        return;
    m_peopleArray.clear();
    // A missing list counts as empty, and a record of another type is skipped.
    for (const BaseInfoPtr& record : dataList.value_or(RecordList())) {
        if (auto match = record_cast<MobileAddessBookModel>(record)) {
            // Names come back percent-encoded and must be decoded before sortingArray, which takes
            // the index letter from realname.
            match->realname = QUrl::fromPercentEncoding(match->realname.toUtf8());
            m_peopleArray << *match;
        }
    }
    // The sections have to be in place before the reload, because the table asks for its counts
    // and rows from them.
    m_sections = sortingArray(m_peopleArray);
    m_tableV->reloadData();
}

int MobileAddressBookVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_sections.letters.size());
}

int MobileAddressBookVC::numberOfRowsInSection(platform::TableView*, int section)
{
    // value() returns an empty list for a section out of range, so the table gets 0 rows and no
    // failed index.
    return int(m_sections.records.value(section).size());
}

platform::TableViewCell* MobileAddressBookVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<MobileAddressBookCell>(QStringLiteral("cell"), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // Set on every dequeue, since a newly made cell has no delegate and would ignore taps.
    cell->setDelegate(this);
    cell->fillDataWithInfoOfBookModel(m_sections.records.value(indexPath.section).value(indexPath.row));
    return cell;
}

QString MobileAddressBookVC::titleForHeaderInSection(platform::TableView*, int section)
{
    return m_sections.letters.value(section);
}

int MobileAddressBookVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 30;
}

// With three sections, section 2 gets the 20 and sections 0 and 1 get 1.
int MobileAddressBookVC::heightForFooterInSection(platform::TableView*, int section)
{
    // 0.01 on the phone: the smallest footer there is.
    return section == m_sections.letters.size() - 1 ? 20 : 1;
}

void MobileAddressBookVC::senderModelOfAddessBook(const MobileAddessBookModel& model)
{
    // Tested before the number, so a friend without a usable number is still reported as a friend.
    if (model.status == MobileAddessBookModel::Friend) {
        showMbHudWithInfo(kAlreadyFriendText);
        return;
    }
    // The kNoPhone placeholder has length 1 and is stopped here.
    if (model.mobile.size() != 11) {
        showMbHudWithInfo(kNoMobileText);
        return;
    }
    auto* details = new FriendsDetailsVC;
    details->setBookModel(model);
    details->setFlag(FriendsDetailsVC::kFlagAddressBook);
    // Friends have already returned above, so every remaining status other than NotRegistered is
    // treated as registered.
    details->setIsRegistQuordoc(model.status != MobileAddessBookModel::NotRegistered
            ? FriendsDetailsVC::kRegistered
            : FriendsDetailsVC::kNotRegistered);
    details->setHidesBottomBarWhenPushed(true);
    // The details screen was created without a parent; with no navigation controller to take it,
    // it has to be deleted here or it would leak.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(details, true);
    else
        details->deleteLater();
}
