/*
 * Shows the address book in two levels, people and then one person's numbers, both built from the
 * same plain text list, whose taps come back as row indexes. Loading the view asks for the address
 * book once; the answer fills the first list, and a tap there either pushes a list of numbers or,
 * for a person without any, reports at once. Row indexes are used directly as indexes into the
 * stored people and their phones, so rows and data must keep the same order and length.
 */
#include "Platform/kits/ContactPicker.h"

#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/TableView.h"

#include <QRegularExpression>

namespace platform {

// One level of the picker: a plain list of texts; a tap hands the row's index on.
class ContactPickerViewController::List final : public ViewController,
                                                public TableViewDataSource,
                                                public TableViewDelegate {
public:
    explicit List(std::function<void(int)> chosen)
        : m_chosen(std::move(chosen))
    {
    }

    // May be called before the view has loaded, as it is for the list of numbers: the rows are
    // then only stored, and the table reads them through the data source once it exists.
    void setRows(const QStringList& rows)
    {
        m_rows = rows;
        if (m_table)
            m_table->reloadData();
    }
    TableView* table() const { return m_table; }

    int numberOfRowsInSection(TableView*, int) override { return int(m_rows.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        TableViewCell* cell = tableView->dequeueReusableCell(QStringLiteral("contact"), indexPath);
        cell->textLabel()->setText(m_rows.value(indexPath.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        // Deselects first, so the row does not stay highlighted while the picker remains open
        // after a choice.
        tableView->deselectRowAtIndexPath(indexPath, true);
        if (m_chosen)
            m_chosen(indexPath.row);
    }

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        setExtendsUnderTopBar(false);
        m_table = new TableView(TableView::Style::Plain, view());
        const MainScreen& screen = MainScreen::main();
        m_table->setGeometry(0, 0, screen.width(), screen.height() - 64);
        m_table->setBackgroundColor(platform::palette::kWhite);
        m_table->registerCell(QStringLiteral("contact"),
            [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("contact")); });
        m_table->setDataSource(this);
        m_table->setDelegate(this);
    }

private:
    std::function<void(int)> m_chosen;
    QStringList m_rows;
    QPointer<TableView> m_table;
};

namespace {

Button* contactPickerCancelButton(QObject* context, std::function<void()> action)
{
    auto* button = new Button;
    button->setTitle(QString::fromUtf8(ContactPickerViewController::kCancelTitle));
    button->setTitleColor(platform::palette::kWhite);
    button->resize(50, 30);
    // Tying the connection to the context object ends it when that object is destroyed, so the
    // action never runs on a deleted picker.
    QObject::connect(button, &Button::clicked, context, std::move(action));
    return button;
}

} // namespace

ContactPickerViewController::ContactPickerViewController()
    : NavigationController(nullptr)
    , m_peopleList(new List([this](int index) { choosePerson(index); }))
{
    m_peopleList->setTitle(QString::fromUtf8(kTitle));
    m_peopleList->navigationItem()->setRightBarButtonItem(contactPickerCancelButton(this, [this] { cancel(); }));
    pushViewController(m_peopleList, false);
}

ContactPickerViewController::~ContactPickerViewController() = default;

QString ContactPickerViewController::fullName(const AddressBookPerson& person)
{
    // One Han character in either part is enough for family name first without a space: first "伟"
    // and last "王" give "王伟".
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const QString first = person.firstName.trimmed();
    const QString last = person.lastName.trimmed();
    if (first.contains(han) || last.contains(han))
        return last + first;
    // The filter drops empty parts, so no stray space is left: "Ann" and "Lee" give "Ann Lee",
    // while "Ann" with an empty last name gives just "Ann".
    return QStringList { first, last }.filter(QRegularExpression(QStringLiteral("."))).join(u' ');
}

void ContactPickerViewController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    if (m_asked)
        return;
    m_asked = true;
    // The answer may come after the picker is gone; the guarded pointer turns it into a no-op
    // then.
    QPointer<ContactPickerViewController> self(this);
    Services::get<AddressBook>().requestAccess(this, [self](const std::optional<QList<AddressBookPerson>>& people) {
        if (self)
            self->showPeople(people);
    });
}

void ContactPickerViewController::showPeople(const std::optional<QList<AddressBookPerson>>& people)
{
    // A refusal is stored as an empty list, so people() holds a value from here on, whatever the
    // answer was.
    m_people = people.value_or(QList<AddressBookPerson>());
    QStringList names;
    for (const AddressBookPerson& person : *m_people) {
        const QString name = fullName(person);
        // A nameless person still gets a row; skipping it would shift every later index in
        // choosePerson.
        names << (name.isEmpty() ? QString::fromUtf8(kNoNameText) : name);
    }
    m_peopleList->setRows(names);
}

void ContactPickerViewController::choosePerson(int index)
{
    if (!m_people || index < 0 || index >= m_people->size())
        return;
    // Remembered because choosePhone receives only the number's row and needs the person it
    // belongs to.
    m_person = index;
    const AddressBookPerson& person = m_people->at(index);
    // Nothing of such a person can be chosen: the caller hears of the choice without a number.
    if (person.phones.isEmpty()) {
        // The name is handed over as composed, possibly empty; the placeholder text is for display
        // only.
        if (m_onPhoneChosen)
            m_onPhoneChosen(fullName(person), QString());
        return;
    }
    auto* phones = new List([this](int phone) { choosePhone(phone); });
    const QString name = fullName(person);
    phones->setTitle(name.isEmpty() ? QString::fromUtf8(kNoNameText) : name);
    phones->navigationItem()->setRightBarButtonItem(contactPickerCancelButton(this, [this] { cancel(); }));
    phones->setRows(person.phones);
    pushViewController(phones, true);
}

void ContactPickerViewController::choosePhone(int index)
{
    if (!m_people || !m_person || *m_person >= m_people->size())
        return;
    const AddressBookPerson& person = m_people->at(*m_person);
    if (index < 0 || index >= person.phones.size())
        return;
    if (m_onPhoneChosen)
        m_onPhoneChosen(fullName(person), person.phones.at(index));
}

void ContactPickerViewController::cancel()
{
    // Copied before the dismissal so that the call afterwards touches no member, even if
    // dismissing destroys the picker.
    const std::function<void()> cancelled = m_onCancel;
    dismissViewController(true);
    if (cancelled)
        cancelled();
}

} // namespace platform
