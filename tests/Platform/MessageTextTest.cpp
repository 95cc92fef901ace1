/*
 * Checks how chat text is searched for web addresses and laid out at a given width. The link test
 * runs a table of texts through detectLinks and compares the one expected range and its QUrl. The
 * layout tests use a 14-pixel font and check bounds instead of exact sizes, since glyph widths
 * depend on the installed fonts.
 */
#include "Platform/ui/MessageText.h"

#include <QFont>
#include <gtest/gtest.h>

using platform::detectLinks;
using platform::MessageTextLayout;

namespace {

QFont bodyFont()
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(14);
    return f;
}

TEST(MessageText, OnlyWebAddressesAreLinks)
{
    struct Case {
        QString text;
        QString link; // the linked text; empty: no link
        QString url;
    };
    const Case cases[] = {
        { QStringLiteral("看 https://a.example.org/x?y=1 吧"), QStringLiteral("https://a.example.org/x?y=1"),
            QStringLiteral("https://a.example.org/x?y=1") },
        { QStringLiteral("HTTP://A.example.org."), QStringLiteral("HTTP://A.example.org"),
            QStringLiteral("http://a.example.org") },
        { QStringLiteral("去www.example.com看看"), QStringLiteral("www.example.com"),
            QStringLiteral("http://www.example.com") },
        { QStringLiteral("file:///etc/passwd"), {}, {} },
        { QStringLiteral("javascript:alert(1)"), {}, {} },
        { QStringLiteral("quor://open/x"), {}, {} },
        { QStringLiteral("foo://www.example.com"), {}, {} },
        { QStringLiteral("xhttp://a.example.org"), {}, {} },
        { QStringLiteral("http://"), {}, {} },
        { QStringLiteral("<a href=\"http\">x</a>"), {}, {} },
        { QStringLiteral("mail@example.com"), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto links = detectLinks(c.text);
        if (c.link.isEmpty()) {
            EXPECT_TRUE(links.isEmpty());
            continue;
        }
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(c.text.mid(links[0].start, links[0].length), c.link);
        EXPECT_EQ(links[0].url, QUrl(c.url));
    }
}

TEST(MessageText, WrapsAtAnyCharacterAndFindsCharacters)
{
    // Sixty letters without a space offer no word boundary, so they fit 100 pixels only if the
    // layout breaks inside the word.
    const QString word(60, QChar(u'a'));
    MessageTextLayout layout(word, bodyFont(), 100);
    EXPECT_LE(layout.size().width(), 100);
    EXPECT_GT(layout.size().height(), 2 * 14); // one word broken over several lines
    EXPECT_EQ(layout.characterIndexAt(QPointF(1, 2)), 0);
    EXPECT_EQ(layout.characterIndexAt(QPointF(1, layout.size().height() + 3)), -1);
    EXPECT_EQ(MessageTextLayout::measure(QString(), bodyFont(), 100), QSizeF(0, 0));
}

TEST(MessageText, HugeTextsLayOut)
{
    const QString longText(50000, QChar(u'字'));
    EXPECT_GT(MessageTextLayout::measure(longText, bodyFont(), 255).height(), 1000);
    // One such emoji takes two UTF-16 units, so size() is 20000 for 10000 of them, and the index
    // is bounded in units.
    QString emoji;
    for (int i = 0; i < 10000; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
    MessageTextLayout layout(emoji, bodyFont(), 200);
    EXPECT_GT(layout.size().height(), 100);
    const qsizetype index = layout.characterIndexAt(QPointF(30, 5));
    EXPECT_GE(index, 0);
    EXPECT_LT(index, emoji.size());
}

} // namespace
