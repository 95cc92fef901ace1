/*
 * Drives the doctor's certification pages against a fake server and a fake picture album, and
 * checks both what the pages show and what they send. A picked picture travels in two steps: it
 * goes to the upload address, whose answer carries an image address, and that address is then
 * registered with a type number. The tests steer the server by replacing the answer for a path,
 * and clear its request log when an earlier request would hide the one they want to read. The
 * later tests cover the licence and honour pages, which react when the doctor leaves, and the
 * introduction overview, which follows a change notification.
 */
#include "ProfileFixture.h"

#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Profile/CertificationPictureArea.h"
#include "Controllers/Profile/IntroduceVC.h"
#include "Controllers/Profile/KDWOnLineCell.h"
#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"

#include <QBuffer>

namespace profiletest {
namespace {

// The certification pages: their pictures are uploaded to the fake service and registered there.
class CertificationTest : public ProfileEditorsTest {
protected:
    void SetUp() override
    {
        // Must run first, since the lines below use the doctor and the server it prepares. The
        // record is a new object built from that doctor, so a test can change its fields without
        // touching the original.
        ProfileEditorsTest::SetUp();
        record = std::make_shared<DoctorInfoModel>(doctor);
        picture = jpeg(QColor(200, 120, 40));
        // The answer names an address on the same fake server, and the next handler serves a
        // picture there. Pages register exactly this address, which lets the tests compare it with
        // the img_href they receive.
        server().on("/api/image/upload",
            Answer::envelope(QJsonObject { { "image_href", server().baseUrl() + "/uploads/new.jpg" } }));
        server().on("/uploads/new.jpg", Answer::raw(picture, "image/jpeg"));
        server().on("/uploads/doc/13.jpg", Answer::raw(jpeg(QColor(60, 60, 160)), "image/jpeg"));
        server().on("/uploads/doc/3.jpg", Answer::raw(jpeg(QColor(160, 60, 60)), "image/jpeg"));
        server().on("/api/user/apply-verfity", Answer::envelope(QJsonValue::Undefined, 200));
    }

    // Encodes a flat 60 by 40 picture in memory. The stored pictures get different colours, so a
    // single pixel is enough to tell which one a page shows.
    static QByteArray jpeg(const QColor& colour)
    {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return data;
    }

    // The source sheet's album choice; false when no sheet came up.
    static bool pickFromAlbum()
    {
        const QList<platform::ActionSheet*> sheets = platform::ActionSheet::visibleSheets();
        // Exactly one sheet has to be up, so a sheet left open by an earlier step also counts as a
        // failure.
        if (sheets.size() != 1)
            return false;
        // The button is looked up by title because its place moves: it is 0 without a camera and 1
        // when the camera entry stands before it. A missing title gives -1, which makes the result
        // false.
        const int album = int(sheets[0]->buttonTitles().indexOf(QStringLiteral("从相册选择")));
        sheets[0]->tapButton(album);
        return album >= 0;
    }

    // Polls until the status text equals the wanted one in full. The settle inside the condition
    // lets the upload, its answer and the registration go on between two looks.
    bool hudSays(const char* text)
    {
        return harness::waitUntil(
            [&] {
                settle(50);
                return Services::statusHud().text() == QString::fromUtf8(text);
            },
            8000);
    }

    // The cast gives null when some other page is on top, so callers assert the result before they
    // read from it.
    TheSampleVC* openedSample(platform::Button* link)
    {
        harness::tap(link);
        settle(600);
        return qobject_cast<TheSampleVC*>(nav->topViewController());
    }

    // Handed to the pages as their doctor. A test that needs another state sets the fields here
    // before the page gets the record.
    std::shared_ptr<DoctorInfoModel> record;
    QByteArray picture;
};

// Walks one page type through a refused upload, an accepted one and a camera picture, then opens a
// second type that starts with a stored picture. The order matters, because the count of album
// requests further down includes the earlier picks.
TEST_F(CertificationTest, DocumentPageUploadsAndRegistersItsType)
{
    auto* work = new QRVImageUpLoadVc;
    work->setType(11);
    work->setDocInfoModel(record);
    push(work);
    EXPECT_EQ(work->title(), QStringLiteral("医生工作证认证"));
    EXPECT_EQ(work->TipLabel()->text(), QString::fromUtf8(QRVImageUpLoadVc::kWorkCardTip));
    EXPECT_EQ(work->TipLabel()->palette().color(QPalette::WindowText), QColor(221, 98, 45));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. Adding
    // 11 therefore leaves a gap of 10: a label from 0 with height 40 has bottom 39 and puts the
    // area at 50.
    EXPECT_EQ(work->upLoadView()->y(), work->TipLabel()->geometry().bottom() + 11);
    EXPECT_FALSE(work->addImageView()->isHidden());
    EXPECT_FALSE(work->pictureArea()->hasPicture());
    harness::screenshot(window, QStringLiteral("certification_work_card"));

    // A refused registration: the empty square keeps its add mark.
    server().on("/api/user/apply-verfity", Answer::envelope(QJsonValue::Undefined, 500, "no"));
    work->imageTapped();
    EXPECT_EQ(platform::ActionSheet::visibleSheets().value(0)->buttonTitles(), (QStringList { "从相册选择", "取消" }));
    // The upload itself still succeeds here; the failure text comes from the second step, the
    // registration. The page must therefore wait for both answers before it shows the picture.
    ASSERT_TRUE(pickFromAlbum());
    ASSERT_TRUE(hudSays(QRVImageUpLoadVc::kUploadFailedText));
    EXPECT_FALSE(work->addImageView()->isHidden());
    EXPECT_FALSE(work->pictureArea()->hasPicture());

    server().on("/api/user/apply-verfity", Answer::envelope(QJsonValue::Undefined, 200));
    // The refused attempt is already in the log. Without clearing it, value(0) below would read
    // that request instead of the new one.
    server().clearLog();
    work->imageTapped();
    ASSERT_TRUE(pickFromAlbum());
    ASSERT_TRUE(hudSays(QRVImageUpLoadVc::kUploadedText));
    const standin::RecordedRequest apply = server().requestsTo("/api/user/apply-verfity").value(0);
    // Comparing the whole key list makes an extra parameter fail the test as well as a missing
    // one.
    EXPECT_EQ(apply.keys(), (QStringList { "access_token", "doctor_id", "img_href", "type", "ver" }));
    EXPECT_EQ(apply.field("doctor_id"), "301");
    EXPECT_EQ(apply.field("img_href"), server().baseUrl() + "/uploads/new.jpg");
    EXPECT_EQ(apply.field("type"), "11");
    EXPECT_TRUE(work->addImageView()->isHidden());
    // The album's picture cut to its centred square.
    EXPECT_EQ(work->selectedImage().size(), QSize(300, 300));
    // The centre of the 300 by 300 square. Its colour is the album's and not the (200, 120, 40)
    // served at the uploaded address, so the page shows the picked image itself rather than a copy
    // fetched back.
    EXPECT_EQ(work->pictureArea()->picture().pixelColor(150, 150), QColor(34, 173, 56));
    harness::screenshot(window, QStringLiteral("certification_work_card_uploaded"));

    // Where a camera exists it comes first, and takes the picture.
    album->hasCamera = true;
    work->imageTapped();
    EXPECT_EQ(platform::ActionSheet::visibleSheets().value(0)->buttonTitles(),
        (QStringList { "拍照", "从相册选择", "取消" }));
    platform::ActionSheet::visibleSheets().value(0)->tapButton(0);
    // The third time a picture is asked for: the refused album pick, the accepted one and now the
    // camera. Waiting for the count makes sure that last() below is the camera request.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(50);
        return album->asked.size() == 3;
    }));
    EXPECT_EQ(album->asked.last(), platform::ImageSource::Kind::Camera);
    ASSERT_TRUE(hudSays(QRVImageUpLoadVc::kUploadedText));

    TheSampleVC* sample = openedSample(work->pictureArea()->exampleBtn());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->flag(), 11);
    // Two pops: the first drops the sample, the second the work card page, so that the identity
    // page does not open on top of them.
    nav->popViewController(false);
    nav->popViewController(false);
    settle(300);

    // The identity card: no hint, the area higher, the stored picture loaded without its mark.
    auto* identity = new QRVImageUpLoadVc;
    identity->setType(9);
    identity->setDocInfoModel(record);
    identity->setImageUrl(QStringLiteral("/uploads/doc/3.jpg"));
    push(identity);
    EXPECT_EQ(identity->title(), QStringLiteral("医生身份证正面认证"));
    // With no hint above it the area starts at 10, the same gap that the work card page leaves
    // below its label.
    EXPECT_EQ(identity->upLoadView()->y(), 10);
    // Checked without waiting for the picture: a stored address is enough to hide the add mark.
    EXPECT_TRUE(identity->addImageView()->isHidden());
    ASSERT_TRUE(harness::waitUntil([&] { return identity->pictureArea()->hasPicture(); }));
    harness::screenshot(window, QStringLiteral("certification_identity_card"));
}

// An approved doctor may still look at the example, but a tap on the picture must give the notice
// in place of the source sheet.
TEST_F(CertificationTest, AnApprovedRecordRefusesPicturesButShowsExamples)
{
    // Set before the page receives the record. With this value the page takes no new picture.
    record->publish = 15;
    auto* work = new QRVImageUpLoadVc;
    work->setType(9);
    work->setDocInfoModel(record);
    push(work);
    work->imageTapped();
    // No sheet means that no upload can start from this tap; the text checked next tells the
    // doctor why.
    EXPECT_TRUE(platform::ActionSheet::visibleSheets().isEmpty());
    EXPECT_TRUE(harness::findByText(window, QString::fromUtf8(QRVImageUpLoadVc::kApprovedText)));
    TheSampleVC* sample = openedSample(work->pictureArea()->exampleBtn());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->captionLabel()->text(), QStringLiteral("医生身份证认证示例"));
    EXPECT_FALSE(sample->pictureView()->pixmap().isNull());
    harness::screenshot(window, QStringLiteral("certification_sample"));
}

TEST_F(CertificationTest, SamplesByFlag)
{
    // Flag 6 has neither caption nor picture. It is the type under which the licence's second page
    // is registered, while that page's example link opens flag 10. Flag 9 is missing here because
    // the approved-record test checks its caption.
    const struct {
        qint64 flag;
        const char* caption;
    } cases[] = {
        { 3, "医生执业证第1页认证示例" },
        { 6, "" },
        { 8, "云诊所管理员身份认证示例" },
        { 10, "医生执业证第2页认证示例" },
        { 11, "医生工作证认证示例" },
        { 12, "国务院特殊津贴专家示例" },
        { 13, "省（市）优秀专家示例" },
    };
    for (const auto& c : cases) {
        // Adds the flag to the message of a failing check, since the loop runs the same lines for
        // the whole table.
        SCOPED_TRACE(c.flag);
        auto* sample = new TheSampleVC;
        sample->setFlag(c.flag);
        push(sample);
        EXPECT_EQ(sample->captionLabel()->text(), QString::fromUtf8(c.caption));
        // Ties picture and caption together: the pixmap is null exactly when the caption is empty.
        // For flag 6 both sides are true, for flag 3 both are false.
        EXPECT_EQ(sample->pictureView()->pixmap().isNull(), QByteArray(c.caption).isEmpty());
        nav->popViewController(false);
        settle(100);
    }
}

// One of two pictures present counts as half done. The test leaves once in that state and is held
// back by an alert, then adds the second picture and leaves without one.
TEST_F(CertificationTest, LicencePagesKeepTheirPictureAndAskBeforeLeavingHalfDone)
{
    auto* licence = new QRVDoctorWorkCardVc;
    licence->setDocInfoModel(record);
    // Only page 1 gets a stored address, which makes the licence half done from the start.
    licence->setImageUrlOne(QStringLiteral("/uploads/doc/3.jpg"));
    push(licence);
    EXPECT_EQ(licence->pageOne()->titleLabel()->text(), QStringLiteral("请添加医生执业证第1页"));
    EXPECT_TRUE(licence->pageOne()->addImageView()->isHidden());
    EXPECT_FALSE(licence->pageTwo()->addImageView()->isHidden());
    ASSERT_TRUE(harness::waitUntil([&] { return licence->pageOne()->hasPicture(); }));
    harness::screenshot(window, QStringLiteral("certification_licence"));

    licence->leftAc();
    settle(400);
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->message(), QString::fromUtf8(QRVDoctorWorkCardVc::kBackMessage));
    // Cancelling the alert must keep the doctor on the licence page, so the steps below go on with
    // the same object.
    harness::tap(harness::findByText(window, QStringLiteral("取消")));
    settle(400);
    EXPECT_EQ(nav->topViewController(), licence);

    // Page 2's upload is slow; page 1's sheet opens meanwhile: the picture stays page 2's.
    Answer slow = Answer::envelope(QJsonObject { { "image_href", server().baseUrl() + "/uploads/new.jpg" } });
    // Holds back the answer long enough for the other page's sheet to open while this upload is
    // under way.
    slow.delayMs = 400;
    server().on("/api/image/upload", slow);
    licence->imageTapped(QRVDoctorWorkCardVc::kPageTwo);
    ASSERT_TRUE(pickFromAlbum());
    // The upload must have reached the server before page 1 is tapped; otherwise the two actions
    // would not overlap.
    ASSERT_TRUE(waitForRequestTo("/api/image/upload"));
    licence->imageTapped(QRVDoctorWorkCardVc::kPageOne);
    // The page's current target is now page 1 although page 2's upload is still running. When the
    // answer arrives, the picture has to go to the page it was started for and not to this value.
    EXPECT_EQ(licence->upLoadtype(), QRVDoctorWorkCardVc::kPageOne);
    // Closes page 1's sheet without a choice, so the single registration read below can only come
    // from page 2.
    platform::ActionSheet::visibleSheets().value(0)->tapButton(
        platform::ActionSheet::visibleSheets().value(0)->cancelButtonIndex());
    ASSERT_TRUE(hudSays(QRVImageUpLoadVc::kUploadedText));
    EXPECT_EQ(server().requestsTo("/api/user/apply-verfity").value(0).field("type"), "6");
    EXPECT_TRUE(licence->pageTwo()->hasPicture());
    EXPECT_TRUE(licence->pageTwo()->addImageView()->isHidden());
    // Page 1 shows the stored picture and page 2 the album's, so equal colours would mean the
    // upload landed on both. The point (10, 10) lies inside even the 60 by 40 stored picture.
    EXPECT_NE(licence->pageOne()->picture().pixelColor(10, 10), licence->pageTwo()->picture().pixelColor(10, 10));

    TheSampleVC* sample = openedSample(licence->pageTwo()->exampleBtn());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->flag(), 10);
    nav->popViewController(false);
    settle(300);
    // Both pages have a picture now, so leaving closes the page without asking.
    licence->leftAc();
    settle(600);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
    EXPECT_NE(nav->topViewController(), licence);
}

// Follows the honour page from the server's record to what it declares on leaving. The rows stand
// for types: row 1 is 13 and row 2 is 12, as the registrations below show.
TEST_F(CertificationTest, HonourFromTheRecordAndItsDeclarationOnLeaving)
{
    QJsonObject excellent = QJsonObject { { "id", 301 }, { "realname", "周明" }, { "sx_level", 13 } };
    server().on("/api/doctor/info", Answer::envelope(excellent));
    server().on("/api/user/qualification",
        Answer::envelope(
            QJsonArray { QJsonObject { { "id", 1 }, { "type", 13 }, { "file_url", "/uploads/doc/13.jpg" } } }));
    auto* honour = new QRVHonorVC;
    honour->setDocInfoModel(record);
    push(honour);
    // The selected row and the proof area are awaited together, because they appear only after the
    // server has answered. The picture itself is loaded later and has its own wait.
    ASSERT_TRUE(harness::waitUntil([&] { return honour->selectedIndex() == 1 && honour->proofArea(); }));
    EXPECT_EQ(server().requestsTo("/api/user/qualification").value(0).field("doctor_id"), "301");
    ASSERT_TRUE(harness::waitUntil([&] { return honour->proofArea()->hasPicture(); }));
    EXPECT_TRUE(honour->proofArea()->addImageView()->isHidden());
    // Asks the table for the cell anew at each call, so the result reflects the current state. The
    // braces give the section first, then the row.
    const auto chosen = [&](int row) {
        return static_cast<KDWOnLineCell*>(honour->tableView()->cellForRowAtIndexPath({ 0, row }))->isChosen();
    };
    EXPECT_TRUE(chosen(1));
    EXPECT_FALSE(chosen(0));
    settle(int(BaseViewController::kLoadingDismissDelayMs) + 100); // the loading HUD goes first
    harness::screenshot(window, QStringLiteral("certification_honour"));
    TheSampleVC* sample = openedSample(honour->proofArea()->exampleBtn());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->flag(), 13);
    nav->popViewController(false);
    settle(300);

    // A proof uploaded for row 1 comes back with row 1, without loading.
    honour->imageTapped();
    ASSERT_TRUE(pickFromAlbum());
    ASSERT_TRUE(hudSays(QRVHonorVC::kUploadedText));
    EXPECT_EQ(server().requestsTo("/api/user/apply-verfity").value(0).field("type"), "13");
    // Row 2 has no proof, so its area shows the add mark and not the picture just uploaded for row
    // 1.
    harness::tap(honour->tableView()->cellForRowAtIndexPath({ 0, 2 }));
    EXPECT_FALSE(honour->proofArea()->addImageView()->isHidden());
    harness::tap(honour->tableView()->cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_TRUE(honour->proofArea()->hasPicture());
    // The album's colour, not the (60, 60, 160) of the stored proof: the new upload has replaced
    // the one that came with the record.
    EXPECT_EQ(honour->proofArea()->picture().pixelColor(150, 150), QColor(34, 173, 56));

    // Row 2 has no proof: declared with an empty address.
    harness::tap(honour->tableView()->cellForRowAtIndexPath({ 0, 2 }));
    harness::screenshot(window, QStringLiteral("certification_honour_empty"));
    // Removes the registration of type 13 made above, so that value(0) reads the declaration sent
    // on leaving.
    server().clearLog();
    honour->leftAc();
    ASSERT_TRUE(waitForRequestTo("/api/user/apply-verfity"));
    const standin::RecordedRequest declared = server().requestsTo("/api/user/apply-verfity").value(0);
    EXPECT_EQ(declared.field("type"), "12");
    // Presence is checked apart from the value: the parameter has to be sent even though it is
    // empty.
    EXPECT_TRUE(declared.has("img_href"));
    EXPECT_EQ(declared.field("img_href"), QString());
}

// Two cases of leaving: with no honour chosen nothing is sent, and with a list that failed to load
// the address already known is declared unchanged.
TEST_F(CertificationTest, HonourNoneSendsNothingAndARefusedListKeepsTheProof)
{
    server().on("/api/doctor/info", Answer::envelope(QJsonObject { { "id", 301 }, { "sx_level", 0 } }));
    server().on("/api/user/qualification", Answer::envelope(QJsonArray {}));
    auto* none = new QRVHonorVC;
    none->setDocInfoModel(record);
    push(none);
    ASSERT_TRUE(waitForRequestTo("/api/user/qualification"));
    // Both answers must be in before the selection is read, or the checks could pass on the page's
    // starting state.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(none->selectedIndex(), 0);
    EXPECT_FALSE(none->proofArea());
    EXPECT_EQ(none->heightForFooterInSection(none->tableView(), 0), platform::MainScreen::main().width() + 70);
    server().clearLog();
    none->leftAc();
    // Waiting for the server to go quiet gives a wrongly sent request time to show up before its
    // absence is checked.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/user/apply-verfity").isEmpty());
    settle(600);

    // Cleared, the declaration would send an empty address and delete the proof on file.
    server().on("/api/doctor/info", Answer::envelope(QJsonObject { { "id", 301 }, { "sx_level", 13 } }));
    server().on("/api/user/qualification", Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    auto* honour = new QRVHonorVC;
    honour->setDocInfoModel(record);
    // The address is known from the start, and the refused list must not overwrite it with
    // nothing.
    honour->setImageUrlOne(QStringLiteral("/uploads/doc/13.jpg"));
    push(honour);
    ASSERT_TRUE(waitForRequestTo("/api/user/qualification"));
    // The declaration depends on the chosen row, which comes from the doctor's sx_level of 13;
    // leaving earlier could find row 0 still selected and send nothing.
    ASSERT_TRUE(harness::waitUntil([&] { return honour->selectedIndex() == 1; }));
    EXPECT_TRUE(waitForServerIdle());
    server().clearLog();
    honour->leftAc();
    ASSERT_TRUE(waitForRequestTo("/api/user/apply-verfity"));
    EXPECT_EQ(server().requestsTo("/api/user/apply-verfity").value(0).field("img_href"), "/uploads/doc/13.jpg");
}

// The page shows for three texts whether they are set. It has to take over a record that arrives
// by notification, and open the editor with the text of that newer record.
TEST_F(CertificationTest, IntroductionOverviewFollowsTheSavedRecord)
{
    // The word "null" as text counts as not set, as the first expected state shows.
    record->superioritys = QStringLiteral("null");
    record->descriptions = QStringLiteral("二十年");
    auto* intro = new IntroduceVC;
    intro->setDocInfoModel(record);
    intro->setDocMaIdentify(52273751);
    push(intro);
    // Fetches the cells afresh at each call, so the same helper reads the states before and after
    // the notifications.
    const auto states = [&] {
        QStringList texts;
        for (int row = 0; row < 3; ++row)
            texts << static_cast<ClinicPreViewTableViewCell*>(intro->tableView()->cellForRowAtIndexPath({ 0, row }))
                         ->stateLab()
                         ->text();
        return texts;
    };
    EXPECT_EQ(states(), (QStringList { "未设置", "已设置", "未设置" }));
    harness::screenshot(window, QStringLiteral("profile_introduce"));

    // Another record kind is ignored; the doctor's own replaces the shown one.
    Services::notifications().post(QStringLiteral("changedClinicInfo"), QVariant::fromValue(BaseInfoPtr()));
    // A copy, so the record the page already holds stays without this text. The third row can
    // change only if the page takes the posted object.
    auto saved = std::make_shared<DoctorInfoModel>(*record);
    saved->winning = QStringLiteral("获奖");
    // QVariant keeps the exact type it was given. The pointer is cast to BaseInfo first, because a
    // variant holding a pointer to DoctorInfoModel is a different type from BaseInfoPtr.
    Services::notifications().post(QStringLiteral("changedClinicInfo"),
        QVariant::fromValue(BaseInfoPtr(std::static_pointer_cast<BaseInfo>(saved))));
    EXPECT_EQ(states(), (QStringList { "未设置", "已设置", "已设置" }));

    harness::tap(intro->tableView()->cellForRowAtIndexPath({ 0, 2 }));
    settle(600);
    auto* editor = qobject_cast<ClinicIntroViewController*>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("科研成果/获奖介绍"));
    // The text exists only in the posted copy, so finding it here proves that the editor was
    // filled from the replaced record.
    EXPECT_EQ(editor->textView()->toPlainText(), QStringLiteral("获奖"));
}

} // namespace
} // namespace profiletest
