/*
 * Pins two code tables: which page a service code opens, and which text, colour and next code
 * belong to a publishing state. Text and next code come from PublishState but the colour from
 * UtilsStyle, so a change to a state has to be made in both places.
 */
#include "Controllers/Utils/Style.h"
#include "Models/Base/PublishState.h"
#include "Models/Services/ServiceKind.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceKind, EachCodeOpensItsPage)
{
    using Page = ServiceKind::Page;
    // Codes as unlike as -1, 1, 8 and 12 share OrderDiagnose, while 3, 4, 6 and 7 share Video; 5
    // lies between them yet has its own page.
    const std::pair<qint64, Page> cases[] = { { 0, Page::Custom }, { 3, Page::Video }, { 4, Page::Video },
        { 6, Page::Video }, { 7, Page::Video }, { 5, Page::Referral }, { 8, Page::OrderDiagnose },
        { 12, Page::OrderDiagnose }, { 1, Page::OrderDiagnose }, { -1, Page::OrderDiagnose } };
    for (const auto& [code, page] : cases)
        EXPECT_EQ(ServiceKind::pageFor(code), page) << code;
}

TEST(PublishState, TextColourAndNextCodeOfEachCode)
{
    const QColor red(211, 37, 46);
    const QColor orange(221, 98, 45);
    const struct {
        qint64 code;
        QString text;
        std::optional<QColor> color;
        std::optional<qint64> next;
    } cases[] = {
        { 0, "尚未提交审核", red, 5 },
        { 5, "审核中", orange, std::nullopt },
        { 10, "审核不通过", red, 5 },
        { 15, "审核通过", QColor(34, 172, 56), 18 },
        { 18, "申请修改资料", orange, 20 },
        { 20, "申请修改资料审核中", orange, std::nullopt },
        { 7, QString(), std::nullopt, std::nullopt },
    };
    // Following next gives the chains 0 to 5, 10 to 5, and 15 to 18 to 20; 5 and 20 have no next
    // code. The unknown 7 gives an empty text and no colour instead of borrowing a neighbour's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PublishState::text(c.code), c.text);
        EXPECT_EQ(UtilsStyle::publishStateColor(c.code), c.color);
        EXPECT_EQ(PublishState::nextCode(c.code), c.next);
    }
}

} // namespace
