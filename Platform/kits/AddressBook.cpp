#include "Platform/kits/AddressBook.h"

#include "Platform/Config.h"
#include "Platform/Services.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTimer>

#include <vf_iface.h>

namespace platform {

namespace {

// No name or phone number comes near this; a longer logical line is a picture or garbage.
constexpr qsizetype kMaxLogicalLine = 4096;

// The properties the address book reads; everything else is dropped before libvformat sees it.
// libvformat takes time quadratic in the length of a logical line, and a phone's export carries
// each contact's photo as one folded line of a hundred kilobytes or more: passed on, a few photos
// would hold the app for minutes.
bool isReadProperty(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    const QByteArray token = line.left(end);
    // libvformat also crashes on some dots among the parameters, quoted or not ("TEL;TYPE=..:",
    // "TEL;.1.:"); no phone writes a dot there, so a line with one is not read.
    const qsizetype colon = line.indexOf(':');
    if (colon < end || line.mid(end, colon - end).contains('.'))
        return false;
    // A name, with at most one group before it ("item1.TEL"), of letters, digits and "-". libvformat
    // crashes on an empty group (".FN:", "a..TEL:"), so anything else never reaches it.
    static const QRegularExpression rule(QStringLiteral("^(?:[A-Za-z0-9-]+\\.)?([A-Za-z]+)$"));
    const QRegularExpressionMatch match = rule.match(QString::fromLatin1(token));
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(1).toUpper();
    return name == QLatin1String("BEGIN") || name == QLatin1String("END") || name == QLatin1String("VERSION")
        || name == QLatin1String("N") || name == QLatin1String("FN") || name == QLatin1String("TEL");
}

// One physical line without its line end; `tooLong` when it ran past the bound (the rest is skipped).
bool readPhysicalLine(QIODevice& device, QByteArray& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    if (device.atEnd())
        return false;
    line = device.readLine(kMaxLogicalLine + 2);
    if (!line.endsWith('\n') && !device.atEnd()) {
        tooLong = true;
        char c = 0;
        while (device.getChar(&c) && c != '\n') { }
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

// The cards' N, FN, TEL and structure lines, each logical line whole (folded and quoted-printable
// continuation lines included) and within the bound.
QByteArray readLines(QIODevice& device)
{
    QByteArray out;
    QByteArray logical;
    bool keep = false;
    bool quotedPrintable = false;
    bool softBreak = false;
    const auto flush = [&] {
        if (keep && logical.size() <= kMaxLogicalLine)
            out += logical;
        logical.clear();
        keep = false;
    };
    const auto take = [&](const QByteArray& line, bool tooLong) {
        const bool continues = softBreak || line.startsWith(' ') || line.startsWith('\t');
        if (!continues) {
            flush();
            keep = isReadProperty(line);
            const qsizetype colon = line.indexOf(':');
            quotedPrintable = colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
        }
        if (tooLong)
            keep = false;
        if (keep)
            logical += line + "\r\n";
        // A quoted-printable value (vCard 2.1) goes on past a line that ends in "=".
        softBreak = quotedPrintable && line.endsWith('=');
        if (logical.size() > kMaxLogicalLine)
            keep = false;
    };
    QByteArray read;
    bool tooLong = false;
    while (readPhysicalLine(device, read, tooLong)) {
        // libvformat ends a line at a lone CR as well.
        const QList<QByteArray> lines = read.split('\r');
        for (qsizetype i = 0; i < lines.size(); ++i)
            take(lines[i], tooLong && i == lines.size() - 1);
    }
    flush();
    return out;
}

// vCard 3.0 and 4.0 escape ",", ";", "\" and line breaks in values; libvformat leaves them, and
// splits a structured value at an escaped ";" too.
QString unescape(const QByteArray& raw)
{
    QString text = QString::fromUtf8(raw);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            out += text[i];
        }
    }
    return out.trimmed();
}

// The components of a structured value (N: family; given; additional; prefixes; suffixes), joined
// again where libvformat split at an escaped ";".
QList<QByteArray> components(VF_PROP_T* prop)
{
    QList<QByteArray> parts;
    bool joinNext = false;
    for (int i = 0;; ++i) {
        const char* value = static_cast<const char*>(vf_get_prop_value_string(prop, uint32_t(i)));
        if (!value) {
            // The components after an empty one are still there: look a little further.
            if (i > 8)
                break;
            if (joinNext)
                joinNext = false;
            parts << QByteArray();
            continue;
        }
        QByteArray part(value);
        if (joinNext && !parts.isEmpty())
            parts.last() += ';' + part;
        else
            parts << part;
        qsizetype slashes = 0;
        while (slashes < part.size() && part[part.size() - 1 - slashes] == '\\')
            ++slashes;
        joinNext = slashes % 2 == 1;
    }
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QString firstValue(VF_OBJECT_T* card, const char* name)
{
    VF_PROP_T* prop = nullptr;
    if (!vf_get_property(&prop, card, VFGP_FIND, nullptr, name, nullptr))
        return {};
    const QList<QByteArray> parts = components(prop);
    return parts.isEmpty() ? QString() : unescape(parts.first());
}

AddressBookPerson personOf(VF_OBJECT_T* card)
{
    AddressBookPerson person;
    VF_PROP_T* prop = nullptr;
    if (vf_get_property(&prop, card, VFGP_FIND, nullptr, "N", nullptr)) {
        const QList<QByteArray> parts = components(prop);
        person.lastName = unescape(parts.value(0));
        person.firstName = unescape(parts.value(1));
    }
    // A card without a structured name (vCard 2.1 allows it) is known by its display name.
    if (person.firstName.isEmpty() && person.lastName.isEmpty())
        person.firstName = firstValue(card, "FN");
    if (vf_get_property(&prop, card, VFGP_FIND, nullptr, "TEL", nullptr)) {
        do {
            const char* value = static_cast<const char*>(vf_get_prop_value_string(prop, 0));
            QString phone = value ? unescape(value) : QString();
            // vCard 4.0 writes numbers as "tel:" addresses.
            if (phone.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                phone = phone.mid(4);
            if (!phone.isEmpty())
                person.phones << phone;
        } while (vf_get_next_property(&prop));
    }
    return person;
}

} // namespace

QList<AddressBookPerson> AddressBook::readVCards(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readVCards(buffer);
}

QList<AddressBookPerson> AddressBook::readVCards(QIODevice& device)
{
    QByteArray text = readLines(device);
    QList<AddressBookPerson> people;
    if (text.isEmpty())
        return people;
    VF_OBJECT_T* objects = nullptr;
    VF_PARSER_T* parser = nullptr;
    if (!vf_parse_init(&parser, &objects))
        return people;
    // A syntax error ends the parse; the cards before it are kept.
    vf_parse_text(parser, text.data(), int(text.size()));
    vf_parse_end(parser);
    VF_OBJECT_T* card = objects;
    while (card) {
        const char* type = vf_get_object_type(card);
        if (type && qstricmp(type, "VCARD") == 0)
            people << personOf(card);
        if (!vf_get_next_object(&card))
            break;
    }
    if (objects)
        vf_delete_object(objects, 1);
    return people;
}

std::shared_ptr<AddressBook> AddressBook::createDefault()
{
    return std::make_shared<LocalAddressBook>();
}

void LocalAddressBook::requestAccess(QWidget* parent, Completion completion)
{
    // A configured book is read without asking; a missing or unreadable file holds nobody.
    const QString configured = Services::config().value(QStringLiteral("addressbook/file"));
    if (!configured.isEmpty()) {
        QFile file(configured);
        QList<AddressBookPerson> people
            = file.open(QIODevice::ReadOnly) ? readVCards(file) : QList<AddressBookPerson>();
        QTimer::singleShot(0, QCoreApplication::instance(),
            [done = std::move(completion), people = std::move(people)] { done(people); });
        return;
    }
    auto* dialog = new QFileDialog(
        parent, QStringLiteral("选择通讯录文件"), QString(), QStringLiteral("通讯录 (*.vcf *.vcard);;所有文件 (*)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto done = std::make_shared<Completion>(std::move(completion));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::exchange(*done, nullptr)(std::nullopt);
            return;
        }
        std::exchange(*done, nullptr)(readVCards(file));
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [done](int) {
        if (*done)
            std::exchange(*done, nullptr)(std::nullopt);
    });
    dialog->open();
}

} // namespace platform
