#include "Platform/kits/AddressBook.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

// Feeds mutated vCard files to the address book's reader (the line filter and libvformat behind it):
// the demo contacts with bytes flipped, lines cut, repeated, joined and folded. Nothing may crash,
// read out of bounds or hang (run under AddressSanitizer and UBSan), no file may give more contacts
// than it has "BEGIN" lines, and the unmutated file gives exactly the names and numbers it holds.
//   fuzz_vcard [count] [seed]
//   fuzz_vcard --replay FILE      reads one file (a failing input kept with QUORDOCTOR_FUZZ_DUMP)
namespace {

QByteArray seed()
{
    QFile file(QStringLiteral(QUORDOCTOR_DEMO_CONTACTS));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;明;;;\r\nTEL:13800000001\r\nEND:VCARD\r\n";
}

// A value's components: split at each ";" that no backslash escapes, each escape read.
QStringList plainComponents(const QByteArray& value)
{
    QStringList out { QString() };
    QByteArray part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            part += next == 'n' || next == 'N' ? '\n' : next;
        } else if (c == ';') {
            out.last() = QString::fromUtf8(part);
            out << QString();
            part.clear();
        } else {
            part += c;
        }
    }
    out.last() = QString::fromUtf8(part);
    return out;
}

// The people of a plain file (one property a line, no folding or encodings, as the seed is), read
// line by line here, apart from the reader under test.
QList<platform::AddressBookPerson> plainPeople(const QByteArray& data)
{
    QList<platform::AddressBookPerson> out;
    platform::AddressBookPerson person;
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "BEGIN:VCARD") {
            person = {};
        } else if (line == "END:VCARD") {
            out << person;
        } else if (line.startsWith("N:")) {
            const QStringList parts = plainComponents(line.mid(2));
            person.lastName = parts.value(0);
            person.firstName = parts.value(1);
        } else if (line.startsWith("TEL")) {
            QString number = plainComponents(line.mid(line.indexOf(':') + 1)).value(0);
            // vCard 4.0 writes a number as a "tel:" address.
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            person.phones << number;
        }
    }
    return out;
}

QByteArray mutate(QByteArray data, QRandomGenerator& random)
{
    static const QList<QByteArray> tokens { "BEGIN:VCARD\r\n", "END:VCARD\r\n", "\r\n ", "=\r\n", ";", ":", "\\",
        "N;ENCODING=QUOTED-PRINTABLE:=E7=8", "TEL;VALUE=uri:tel:", "item1.", "VERSION:2.1\r\n", "\r\n\t", "\0" };
    const int edits = 1 + int(random.bounded(8));
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const qsizetype at = qsizetype(random.bounded(quint32(data.size())));
        switch (random.bounded(6)) {
        case 0:
            data[at] = char(random.bounded(256));
            break;
        case 1:
            data.remove(at, qsizetype(random.bounded(64)));
            break;
        case 2:
            data.insert(at, tokens[random.bounded(int(tokens.size()))]);
            break;
        case 3:
            data.insert(at, data.mid(at, qsizetype(random.bounded(512))));
            break;
        case 4:
            data.insert(at, QByteArray(qsizetype(random.bounded(6000)), char('A' + random.bounded(26))));
            break;
        default:
            data.truncate(at);
            break;
        }
    }
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--replay") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        QTextStream(stdout) << platform::AddressBook::readVCards(file.readAll()).size() << " contacts" << Qt::endl;
        return 0;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QRandomGenerator random(argc > 2 ? quint32(std::atoi(argv[2])) : 1u);
    const QByteArray base = seed();
    QTextStream out(stdout);
    const QList<platform::AddressBookPerson> held = plainPeople(base);
    const QList<platform::AddressBookPerson> read = platform::AddressBook::readVCards(base);
    if (held.isEmpty() || read != held) {
        out << "the unmutated file reads as other names or numbers than it holds: " << read.size() << " read, "
            << held.size() << " held" << Qt::endl;
        for (qsizetype k = 0; k < std::min(read.size(), held.size()); ++k)
            if (!(read[k] == held[k]))
                out << k << ": read " << read[k].lastName << '|' << read[k].firstName << '|'
                    << read[k].phones.join(u',') << ", held " << held[k].lastName << '|' << held[k].firstName << '|'
                    << held[k].phones.join(u',') << Qt::endl;
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const QByteArray input = mutate(base, random);
        if (qEnvironmentVariableIsSet("QUORDOCTOR_FUZZ_DUMP")) {
            QFile dump(qEnvironmentVariable("QUORDOCTOR_FUZZ_DUMP"));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(input);
        }
        const QList<platform::AddressBookPerson> people = platform::AddressBook::readVCards(input);
        if (people.size() > input.toUpper().count("BEGIN")) {
            out << "more contacts than cards in input " << i << Qt::endl;
            return 1;
        }
    }
    out << count << " mutated vCard files read" << Qt::endl;
    return 0;
}
