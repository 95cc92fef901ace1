/*
 * Drives the screens that list, show, replace and delete identity documents, and checks both what
 * the user sees and what goes to the fake server. SetUp lays down answers that succeed, and a test
 * needing another one replaces it before the step that sends the request. A new picture travels in
 * two steps: it goes to the upload path, and the address in that answer is then sent to the clinic
 * or doctor registration path. The tests share the fixture's clinic, navigation stack, request log
 * and record of posted names, so loops pop their screens and clear what a later case would
 * misread.
 */
#include "ClinicFixture.h"

#include "Controllers/Clinic/ClinicIdentityViewController.h"
#include "Controllers/Clinic/identityImageViewController.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Platform/ui/ActionSheet.h"

#include <QBuffer>

namespace clinictest {
namespace {

class CertificationDocumentsTest : public ClinicEditorsTest {
protected:
    void SetUp() override
    {
        ClinicEditorsTest::SetUp();
        // The source sheets checked below list "拍照" (take a photo) next to the album, so the album
        // has to report a camera.
        album->hasCamera = true;
        // Registrations are later compared with this same address, which shows that they send what
        // the upload answered and not a local path.
        server().on("/api/image/upload",
            Answer::envelope(QJsonObject { { "image_href", server().baseUrl() + "/uploads/new.jpg" } }));
        // Served as real JPEG bytes, because the delete test waits until the screen holds a
        // decoded, non-null pixmap.
        server().on("/uploads/card.jpg", Answer::raw(jpeg(), "image/jpeg"));
        server().on("/api/clinic/verify", Answer::envelope(QJsonValue::Undefined, 200));
        server().on("/api/user/apply-verfity", Answer::envelope(QJsonValue::Undefined, 200));
    }

    // Encodes a plain 120 by 80 picture in memory. The buffer writes straight into `data`, so the
    // bytes are complete as soon as save returns and no file is needed.
    static QByteArray jpeg()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(60, 60, 160));
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return data;
    }

    // Builds a document of type 8, the type openForClinic gives the screen. The default state 5
    // leaves the box usable; the lock test passes 15 to get a disabled one.
    GetIdentityImageModel document(const QString& fileUrl, qint64 state = 5) const
    {
        GetIdentityImageModel d;
        d.id = 6001;
        d.type = 8;
        d.state = state;
        d.file_url = fileUrl;
        return d;
    }

    // Sets the screen up completely before pushing it. `publish` is written into the shared clinic
    // first so that the model handed over carries it, and it stays there for later steps of the
    // same test. An empty `existing` opens the screen without a document.
    identityImageViewController* openForClinic(qint64 publish, const std::optional<GetIdentityImageModel>& existing)
    {
        clinic.publish = publish;
        auto* screen = new identityImageViewController;
        screen->setSenderContent(QString::fromUtf8(ClinicIdentityViewController::kRowTitle));
        screen->setSendertype(8);
        screen->setClinicModel(clinic);
        screen->setSenderIdentityModel(existing);
        return push(screen);
    }

    // Gives an empty list when no sheet is showing, which the lock tests read as a refused tap. It
    // reads the last visible sheet while tapSheet taps the first, so both expect at most one to be
    // up.
    static QStringList sheetTitles()
    {
        const QList<platform::ActionSheet*> sheets = platform::ActionSheet::visibleSheets();
        return sheets.isEmpty() ? QStringList() : sheets.last()->buttonTitles();
    }
    // With no sheet up, value(0) yields null and the assertion ends this helper, not the calling
    // test. The wait at the end lets the effects of the tap run before the caller looks at them.
    void tapSheet(const QString& title)
    {
        platform::ActionSheet* sheet = platform::ActionSheet::visibleSheets().value(0);
        ASSERT_TRUE(sheet);
        sheet->tapButton(int(sheet->buttonTitles().indexOf(title)));
        settle(300);
    }
    // Taps the box and picks from the album; the upload and the registration follow.
    void pickNewPicture(identityImageViewController* screen)
    {
        // With a document present the first sheet offers replace or delete, and the sources come
        // in a second sheet after "更换图片". Without one the sources come first, so that step is
        // skipped.
        screen->boxTapped();
        if (sheetTitles().contains("更换图片"))
            tapSheet("更换图片");
        tapSheet("从相册选择");
    }
};

// The row's text depends on two inputs. With idcardverified at 1 it reads "认证通过" (approved) and
// does not open, even though a picture exists. With 0 a document counts as set only if its
// file_url is filled: an empty address reads "未设置", just like an empty answer.
TEST_F(CertificationDocumentsTest, TheListShowsTheDocumentState)
{
    struct Case {
        qint64 idcardverified;
        QJsonArray documents;
        QString state;
        bool opens;
    };
    const QJsonObject withPicture { { "id", 6001 }, { "type", 8 }, { "state", 5 },
        { "file_url", "/uploads/card.jpg" } };
    const QJsonObject emptyUrl { { "id", 6001 }, { "type", 8 }, { "state", 5 }, { "file_url", "" } };
    const QList<Case> cases {
        { 1, QJsonArray { withPicture }, "认证通过", false },
        { 0, QJsonArray {}, "未设置", true },
        { 0, QJsonArray { emptyUrl }, "未设置", true },
        { 0, QJsonArray { withPicture }, "已设置", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // The answer and the clinic are both in place before the push, since the list sends its
        // request by itself once shown.
        server().on("/api/clinic/qualification", Answer::envelope(c.documents));
        clinic.idcardverified = c.idcardverified;
        auto* list = new ClinicIdentityViewController;
        list->setClinicModel(clinic);
        push(list);
        ASSERT_TRUE(waitForRequestTo("/api/clinic/qualification"));
        auto* row = qobject_cast<ClinicPreViewTableViewCell*>(list->tableView()->cellForRowAtIndexPath({ 0, 0 }));
        ASSERT_TRUE(harness::waitUntil([&] {
            settle(20);
            // Fetched again on each poll, because the answer may reload the table and put another
            // cell in this place.
            row = qobject_cast<ClinicPreViewTableViewCell*>(list->tableView()->cellForRowAtIndexPath({ 0, 0 }));
            // "未设置" is also what the row shows before the answer: the answer's documents must be in too.
            return row && row->stateLab()->text() == c.state && list->identityImgArr().size() == c.documents.size();
        }));
        EXPECT_EQ(list->title(), "证明文件");
        EXPECT_EQ(row->titleL()->text(), "云诊所管理员身份认证");
        // A label at least as wide as its size hint shows its title uncut.
        EXPECT_GE(row->titleL()->width(), row->titleL()->sizeHint().width());
        // QRect::right() is one less than the true edge: x 100 and width 50 give 149, hence the +
        // 1. The state text ends exactly 15 pixels from the window's edge just in the case where
        // the row does not open.
        EXPECT_EQ(row->stateLab()->geometry().right() + 1 == window->width() - 15, !c.opens);
        if (c.state == "已设置") {
            settle(1500);
            harness::screenshot(window, "clinic_certification_list");
        }
        tapRow(list->tableView(), 0);
        settle(600);
        // The cast gives null when the list itself is still on top, which is how a row that does
        // not open is recognised.
        auto* opened = qobject_cast<identityImageViewController*>(nav->topViewController());
        EXPECT_EQ(opened != nullptr, c.opens);
        // The last case's sheet may still be fading out on a busy machine; it must not be read for this one.
        ASSERT_TRUE(harness::waitUntil([&] {
            settle(20);
            return platform::ActionSheet::visibleSheets().isEmpty();
        }));
        if (opened) {
            // Here the document's presence counts, not its address. The case with an empty
            // file_url reads "未设置" in the list, yet its screen has a fileUrl and offers replace
            // and delete.
            EXPECT_EQ(opened->fileUrl().has_value(), !c.documents.isEmpty());
        }
        if (opened && c.documents.isEmpty()) {
            // No document: the first tap offers the sources at once.
            opened->boxTapped();
            EXPECT_EQ(sheetTitles(), (QStringList { "拍照", "从相册选择", "取消" }));
            tapSheet("取消");
        } else if (opened) {
            opened->boxTapped();
            EXPECT_EQ(sheetTitles(), (QStringList { "更换图片", "删除图片", "取消" }));
            tapSheet("取消");
        }
        while (nav->viewControllers().size() > 1)
            nav->popViewController(false);
        settle(300);
        // Without this the next round's wait would be met at once by the request of this round.
        server().clearLog();
    }
}

// Goes through the clinic's publish values without a document, so an allowed tap leads straight to
// the sources. Hint and lock are separate columns: 18 has no hint but still opens the sheet, while
// 5, 15 and 20 answer the tap with a message.
TEST_F(CertificationDocumentsTest, HintAndLocksFollowThePublishState)
{
    struct Case {
        qint64 publish;
        QString hint;
        QColor colour;
        QString refusal; // empty: the sheet opens
    };
    const QColor orange(255, 128, 0);
    const QList<Case> cases {
        { 0, "您可点击图片添加图片", orange, {} },
        { 5, "信息审核中，证明文件不能修改", orange, identityImageViewController::kInReviewText },
        { 10, "您可点击图片添加、更换图片", QColor(255, 0, 0), {} },
        { 15, "信息审核通过后，当前无法修改", QColor(34, 173, 56), identityImageViewController::kClinicApprovedText },
        { 18, "", {}, {} },
        { 20, "您可点击图片更换或删除图片", orange, identityImageViewController::kChangeInReviewText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publish);
        identityImageViewController* screen = openForClinic(c.publish, std::nullopt);
        EXPECT_EQ(screen->hintLabel()->text(), c.hint);
        // The case without a hint has no colour either; its default QColor is invalid and not
        // worth comparing.
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(screen->hintLabel()->palette().color(QPalette::WindowText), c.colour);
        }
        screen->boxTapped();
        harness::processEvents();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(sheetTitles(), (QStringList { "拍照", "从相册选择", "取消" }));
            tapSheet("取消");
        } else {
            EXPECT_TRUE(sheetTitles().isEmpty());
            // The message may appear as text in the window or in the HUD, and either one counts.
            EXPECT_TRUE(harness::findByText(window, c.refusal) || hudShows(c.refusal));
        }
        nav->popViewController(false);
        // Leaves the message time to go, so that the next case does not find it in place of its
        // own.
        settle(1500);
    }

    // A doctor is locked only once approved.
    for (const qint64 publish : { 5, 20, 15 }) {
        DoctorInfoModel doctor;
        doctor.id = 101;
        doctor.publish = publish;
        auto* screen = new identityImageViewController;
        screen->setSendertype(9);
        screen->setDocInfoModel(doctor);
        push(screen);
        screen->boxTapped();
        harness::processEvents();
        // One comparison covers both sides: 15 must show no sheet, while 5 and 20, which lock a
        // clinic above, must show one.
        EXPECT_EQ(sheetTitles().isEmpty(), publish == 15);
        if (publish == 15) {
            EXPECT_TRUE(harness::findByText(window, identityImageViewController::kDoctorApprovedText));
        } else {
            tapSheet("取消");
        }
        nav->popViewController(false);
        settle(3000);
    }

    // A document under final review cannot be tapped at all.
    identityImageViewController* approved = openForClinic(10, document("/uploads/card.jpg", 15));
    QList<QAbstractButton*> buttons = approved->box()->findChildren<QAbstractButton*>();
    // Exactly one button makes the index below valid and leaves no doubt about which one is meant.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_FALSE(buttons[0]->isEnabled());
}

// Checks which path, keys and id each kind of user sends. A signed-in doctor sends the session's
// id 777 although the model carries 101; a manager in kManagerIdentify mode sends the model's 101.
// The clinic form uses other key names and sends clinic_id.
TEST_F(CertificationDocumentsTest, EachCaseRegistersWithItsOwnForm)
{
    struct Case {
        QString name;
        QString personType;
        qint64 managerMode;
        bool forDoctor;
        const char* path;
        // `keys` is compared as a whole list, so an extra, missing or reordered form key fails the
        // case.
        QStringList keys;
        // Holds the values worth comparing; "ver" is checked by its presence in `keys` alone.
        QList<QPair<QString, QString>> fields;
    };
    const QString uploaded = server().baseUrl() + "/uploads/new.jpg";
    const QList<Case> cases {
        { "signed-in doctor", "doctor", 0, true, "/api/user/apply-verfity",
            { "access_token", "doctor_id", "img_href", "type", "ver" },
            { { "doctor_id", "777" }, { "img_href", uploaded }, { "type", "9" } } },
        { "manager on a doctor", "manager", identityImageViewController::kManagerIdentify, true,
            "/api/user/apply-verfity", { "access_token", "doctor_id", "img_href", "type", "ver" },
            { { "doctor_id", "101" }, { "img_href", uploaded }, { "type", "9" } } },
        { "manager on the clinic", "manager", 0, false, "/api/clinic/verify",
            { "access_token", "file", "file_type", "clinic_id", "ver" },
            { { "file", uploaded }, { "file_type", "8" }, { "clinic_id", "301" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The first two cases post to the same path, so an old request would satisfy the wait
        // below, and an old post would add a second "identity".
        server().clearLog();
        posted.clear();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), c.personType);
        // Also set for the manager cases, where a form that wrongly took the session's doctor
        // would show 777 instead of 101.
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::doctorId), QStringLiteral("777"));
        auto* screen = new identityImageViewController;
        if (c.forDoctor) {
            DoctorInfoModel doctor;
            doctor.id = 101;
            doctor.publish = 10;
            screen->setDocInfoModel(doctor);
            screen->setSendertype(9);
        } else {
            clinic.publish = 10;
            screen->setClinicModel(clinic);
            screen->setSendertype(8);
        }
        screen->setDocMaIdentify(c.managerMode);
        push(screen);
        pickNewPicture(screen);
        ASSERT_TRUE(waitForRequestTo(c.path));
        const standin::RecordedRequest sent = lastRequestTo(c.path);
        EXPECT_EQ(sent.keys(), c.keys);
        EXPECT_EQ(sent.field("access_token"), "tok-9");
        for (const auto& [key, value] : c.fields)
            EXPECT_EQ(sent.field(key), value) << key.toStdString();
        EXPECT_TRUE(hudShows("上传成功"));
        EXPECT_EQ(postedNames(), QStringList { "identity" });
        // After a successful upload the screen closes itself once kCloseDelayMs has passed; the
        // extra 400 ms cover the transition back to the root screen.
        settle(identityImageViewController::kCloseDelayMs + 400);
        EXPECT_EQ(nav->topViewController(), nav->viewControllers().value(0));
    }
}

// The example number equals the document type except for type 6, which leads to example 10.
TEST_F(CertificationDocumentsTest, TheExampleOfPageTwoIsNumberTen)
{
    for (const auto& [type, example] : QList<QPair<qint64, qint64>> { { 6, 10 }, { 8, 8 }, { 3, 3 } }) {
        auto* screen = new identityImageViewController;
        screen->setSendertype(type);
        screen->setClinicModel(clinic);
        push(screen);
        harness::tap(screen->exampleButton());
        settle(600);
        auto* sample = qobject_cast<TheSampleVC*>(nav->topViewController());
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->flag(), example);
        // Two pops are needed: the first removes the example, the second the document screen
        // beneath it.
        nav->popViewController(false);
        nav->popViewController(false);
        settle(300);
    }
}

// Deleting is a registration with an empty `file` on the same path as an upload. The test fails
// one delete, lets the next succeed, then picks a new picture. The log is not cleared in between,
// so these are requests one, two and three.
TEST_F(CertificationDocumentsTest, DeletingKeepsTheScreenAndAFailedDeleteKeepsThePicture)
{
    identityImageViewController* screen = openForClinic(10, document(server().baseUrl() + "/uploads/card.jpg"));
    // The picture arrives from the server after the push. Without this wait the check that a
    // failed delete keeps it could run against a pixmap that was never loaded.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return !screen->imageView()->pixmap().isNull();
    }));
    harness::screenshot(window, "clinic_certification_document");

    server().on("/api/clinic/verify", Answer::envelope(QJsonValue::Undefined, 500, "no"));
    screen->boxTapped();
    tapSheet("删除图片");
    // The screen shows its own text for the failure, not the "no" sent by the server.
    EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
    EXPECT_EQ(lastRequestTo("/api/clinic/verify").field("file"), "");
    EXPECT_FALSE(screen->imageView()->pixmap().isNull());
    EXPECT_TRUE(screen->fileUrl().has_value());
    EXPECT_TRUE(posted.isEmpty());
    // Lets the failure message go before the next one is looked for.
    settle(2000);

    server().on("/api/clinic/verify", Answer::envelope(QJsonValue::Undefined, 200));
    screen->boxTapped();
    tapSheet("删除图片");
    EXPECT_TRUE(hudShows("删除成功"));
    const standin::RecordedRequest deleted = lastRequestTo("/api/clinic/verify");
    // The same keys as for an upload: `file` must be present and empty, not left out.
    EXPECT_EQ(deleted.keys(), (QStringList { "access_token", "file", "file_type", "clinic_id", "ver" }));
    EXPECT_EQ(deleted.field("file"), "");
    EXPECT_TRUE(screen->imageView()->pixmap().isNull());
    EXPECT_FALSE(screen->fileUrl());
    // One entry in all, because the failed attempt posted nothing.
    EXPECT_EQ(postedNames(), QStringList { "identity" });
    settle(1500);
    // An upload closes the screen after a delay; a delete leaves it on top, ready for another
    // picture.
    EXPECT_EQ(nav->topViewController(), screen);

    // Picking again offers the sources at once and registers the new picture.
    screen->boxTapped();
    EXPECT_EQ(sheetTitles(), (QStringList { "拍照", "从相册选择", "取消" }));
    tapSheet("从相册选择");
    // Waits for the third request, as the two deletes are already in the log.
    ASSERT_TRUE(waitForRequestTo("/api/clinic/verify", 3));
    EXPECT_EQ(lastRequestTo("/api/clinic/verify").field("file"), server().baseUrl() + "/uploads/new.jpg");
    EXPECT_TRUE(hudShows("上传成功"));
}

} // namespace
} // namespace clinictest
