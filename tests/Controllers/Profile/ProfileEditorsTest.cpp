/*
 * Drives the profile editing screens as a user would: each case scripts the fake server, pushes a
 * screen on the fixture's navigation stack, types or taps, and then checks the request sent, the
 * message shown and the notifications collected in posted and avatars. An answer has to be
 * registered before the tap that asks for it. Most checks wait on a condition, because requests,
 * pickers and closing delays finish later. Records passed by value are separate copies, while
 * those passed as shared pointers change under the test's eyes.
 */
#include "ProfileFixture.h"

#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Profile/ChangeInfoViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Profile/ProjectVC.h"
#include "Controllers/Profile/ProjectVcCell.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/expHeadView.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Image.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QKeyEvent>

namespace profiletest {
namespace {

// Builds the editor without showing it; it has no parent until the caller hands it to push(). The
// field content comes from the record's realname, so a save without typing sends a valid name.
ChangeInfoViewController* nameEditor(const DoctorInfoModel& doctor)
{
    auto* editor = new ChangeInfoViewController;
    editor->setSenderTitle(QStringLiteral("修改姓名"));
    editor->setFlag(ChangeInfoViewController::NameFlag);
    editor->setSenderInfo(QStringLiteral("name"));
    editor->setSenderContent(doctor.realname);
    editor->setDocModel(doctor);
    return editor;
}

TEST_F(ProfileEditorsTest, NameStopsAtTenAndRefusesBlanks)
{
    server().on("/api/doctor/edit", savedDoctor());
    auto* editor = push(nameEditor(doctor));
    QLineEdit* field = editor->textField();
    field->clear();
    // Twelve characters go in one key press at a time. The last two are refused one by one and the
    // first ten stay.
    typeChars(field, QStringLiteral("一二三四五六七八九十十一"));
    EXPECT_EQ(field->text(), QStringLiteral("一二三四五六七八九十"));

    field->setText(QStringLiteral("   "));
    // Three ordinary spaces count as no name. The save stops in the editor, so a message appears
    // and the server sees no request.
    tapSave();
    EXPECT_TRUE(textHuds().contains(QStringLiteral("姓名不能为空")));
    EXPECT_TRUE(server().requestsTo("/api/doctor/edit").isEmpty());

    // A full-width space is a name.
    field->setText(QStringLiteral("\u3000"));
    tapSave();
    // The notification is the last sign of a finished save, so the request can be read without a
    // further wait once posted holds one entry.
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(server().requestsTo("/api/doctor/edit").value(0).field("realname"), QStringLiteral("\u3000"));
    // Three names must stay apart here: the editor's own copy holds the typed U+3000, the
    // fixture's record still holds 周明, and the notification carries 新名字 from the server's answer.
    EXPECT_EQ(editor->docModel().realname, QStringLiteral("\u3000"));
    EXPECT_EQ(doctor.realname, QStringLiteral("周明")) << "the opener's record is its own";
    EXPECT_EQ(record_cast<DoctorInfoModel>(posted.value(0).value<BaseInfoPtr>())->realname, QStringLiteral("新名字"));
    // The editor closes itself after its delay. With 400 ms to spare, only the root screen is left
    // on the stack.
    settle(ChangeInfoViewController::kCloseDelayMs + 400);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ProfileEditorsTest, NameRuleHoldsForInputMethodsAndPastes)
{
    // Chinese names come through an input method's committed text; a paste is another road. The rule
    // is the same for both: an edit that starts at the eleventh character or later is refused.
    const QString ten = QStringLiteral("一二三四五六七八九十");
    auto* editor = push(nameEditor(doctor));
    QLineEdit* field = editor->textField();
    struct Case {
        const char* road;
        int at;
        QString inserted;
        QString after;
    };
    // The rule looks at where the edit starts, not at the resulting length. An insertion at 10 is
    // refused and leaves ten characters, while one at 3 or 0 is accepted and leaves eleven.
    const Case cases[] = {
        { "input method", 10, QStringLiteral("十一"), ten },
        { "paste", 10, QStringLiteral("十一"), ten },
        { "input method", 3, QStringLiteral("甲"), QStringLiteral("一二三甲四五六七八九十") },
        { "paste", 0, QStringLiteral("乙"), QStringLiteral("乙一二三四五六七八九十") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QLatin1String(c.road)).arg(c.at).toStdString());
        // Every round starts from the same ten characters, because an accepted insertion would
        // leave eleven for the next one.
        field->setText(ten);
        field->setFocus();
        field->setCursorPosition(c.at);
        if (QByteArray(c.road) == "paste") {
            // The paste goes through the clipboard and the key shortcut, so it takes the field's
            // own paste path instead of setText.
            QGuiApplication::clipboard()->setText(c.inserted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            // An input method first shows a composing string and then commits it. The composing
            // text is not part of text(), so the result must come from the commit alone.
            QInputMethodEvent preedit(c.inserted, {});
            QCoreApplication::sendEvent(field, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(c.inserted);
            QCoreApplication::sendEvent(field, &commit);
        }
        EXPECT_EQ(field->text(), c.after);
    }
}

TEST_F(ProfileEditorsTest, ARefusedSaveStaysAndSaysSo)
{
    // The envelope carries status 500 and the message "x", but the text awaited below is the
    // editor's own and not the server's.
    server().on("/api/doctor/edit", Answer::envelope(QJsonValue::Undefined, 500, "x"));
    auto* editor = push(nameEditor(doctor));
    tapSave();
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("网络过慢，请稍候重试")); }));
    // Waiting beyond the closing delay matters: a close that was wrongly scheduled would not yet
    // show if the stack were checked at once.
    settle(ChangeInfoViewController::kCloseDelayMs + 400);
    EXPECT_EQ(nav->topViewController(), editor);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ProfileEditorsTest, HospitalSearchesEveryChangeAndHidesAnEmptyList)
{
    // One match is enough to make the result table visible; the later empty answer is what must
    // hide it.
    server().on("/api/hospital/search",
        Answer::envelope(QJsonArray { QJsonObject { { "name", "北京协和医院" }, { "address", "帅府园1号" } } }));
    auto* editor = new ChangeInfoViewController;
    editor->setFlag(ChangeInfoViewController::HospitalFlag);
    editor->setSenderInfo(QStringLiteral("hospital"));
    editor->setDocModel(doctor);
    push(editor);
    typeChars(editor->textField(), QStringLiteral("协"));
    ASSERT_TRUE(harness::waitUntil([&] { return editor->resultTable()->isVisible(); }));
    // The answer is swapped before the erase, so the second search is the one that finds nothing.
    server().on("/api/hospital/search", Answer::envelope(QJsonArray {}));
    editor->textField()->selectAll();
    // With everything selected, a single backspace empties the field. That is still a change, so a
    // search with an empty name goes out as the second request.
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(editor->textField(), &erase);
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo("/api/hospital/search").size() == 2; }));
    EXPECT_EQ(server().requestsTo("/api/hospital/search").value(1).field("name"), QString());
    // The search goes out without the session token, although the fixture has signed a doctor in.
    EXPECT_FALSE(server().requestsTo("/api/hospital/search").value(1).has("access_token"));
    ASSERT_TRUE(harness::waitUntil([&] { return !editor->resultTable()->isVisible(); }));
}

TEST_F(ProfileEditorsTest, AChosenTitleIsSavedOnlyBySave)
{
    auto* editor = new ChangeInfoViewController;
    editor->setFlag(ChangeInfoViewController::TitleFlag);
    editor->setSenderInfo(QStringLiteral("title"));
    editor->setDocModel(doctor);
    push(editor);
    // Calling the tap handler creates the picker; its rows must match the static list of ranks in
    // the same order.
    editor->titleTapped();
    ASSERT_TRUE(editor->pickerView());
    EXPECT_EQ(editor->pickerView()->titles(), ChangeInfoViewController::titleRanks());
    harness::screenshot(window, QStringLiteral("profile_title_picker"));
    // Rows count from zero, so row 2 is the third rank, 主治医师. pickerDone() only copies it into the
    // text field.
    editor->pickerView()->selectRow(2, false);
    editor->pickerDone();
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("主治医师"));
    nav->popViewController(false);
    // Waiting for the server to go idle gives a stray save time to arrive; without it the empty
    // request list would prove little.
    EXPECT_TRUE(harness::waitForServerIdle(server()));
    EXPECT_TRUE(server().requestsTo("/api/doctor/edit").isEmpty());
}

TEST_F(ProfileEditorsTest, SubjectChoiceTicksTheLastMatchAndSavesItsId)
{
    // Ids 3 and 7 share the name 儿科, which is also the projectname the fixture gives the doctor.
    // Both rows match, and the later one, index 2, is the one preselected.
    server().on("/api/project/list",
        Answer::envelope(QJsonArray { QJsonObject { { "id", 3 }, { "name", "儿科" } },
            QJsonObject { { "id", 5 }, { "name", "眼科" } }, QJsonObject { { "id", 7 }, { "name", "儿科" } } }));
    server().on("/api/doctor/edit", savedDoctor());
    auto* project = new ProjectVC;
    project->setDocModel(doctor);
    push(project);
    ASSERT_TRUE(harness::waitUntil([&] { return project->subjects().size() == 3; }));
    EXPECT_TRUE(server().requestsTo("/api/project/list").value(0).keys().size() <= 1);
    EXPECT_EQ(project->selectedIndex(), 2);
    harness::screenshot(window, QStringLiteral("profile_project"));
    // Row 1 is 眼科 with id 5. The tap moves the single tick from row 2 to row 1, and the save sends
    // the id "5" and not the name.
    harness::tap(project->tableView()->cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_EQ(project->selectedIndex(), 1);
    EXPECT_TRUE(static_cast<ProjectVcCell*>(project->tableView()->cellForRowAtIndexPath({ 0, 1 }))->select());
    EXPECT_FALSE(static_cast<ProjectVcCell*>(project->tableView()->cellForRowAtIndexPath({ 0, 2 }))->select());
    tapSave();
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("保存成功")); }));
    EXPECT_EQ(server().requestsTo("/api/doctor/edit").value(0).field("projects"), "5");
    // Unlike the name editor, this screen has posted no changedClinicInfo by the time its success
    // message shows.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ProfileEditorsTest, IdentityNumberRuleAndTheSharedRecord)
{
    // Accepted are 15 or 18 characters, all digits except that the last may be x or X. Lengths 16,
    // 17 and 19, an x further in and a leading space are refused. The same 17 digits pass with
    // either 1 or x behind them, so only the shape is tested.
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        { "", false },
        { "110105194912310", true },
        { "11010519491231X", true },
        { "110105194912310021", true },
        { "11010519491231002x", true },
        { "1101051949123100", false },
        { "11010519491231002", false },
        { "1101051949123100211", false },
        { "1101051949x231002X", false },
        { " 110105194912310", false },
    };
    server().on("/api/user/setidcard", Answer::envelope(QJsonValue::Undefined, 200));
    // One record serves all rounds. Each screen holds the same pointer, so an accepted number is
    // read back from it after the screen has closed.
    auto record = std::make_shared<DoctorInfoModel>(doctor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto* screen = new QRVIdentityCardVc;
        screen->setDocInfoModel(record);
        push(screen);
        screen->textField()->setText(QString::fromLatin1(c.number));
        // Requests pile up over the rounds, so a save is judged by the growth of one from this
        // count and not by a total.
        const qsizetype before = server().requestsTo("/api/user/setidcard").size();
        tapSave();
        if (!c.valid) {
            EXPECT_EQ(Services::statusHud().text(), QStringLiteral("身份证输入有误"));
            // A refused number leaves the screen open, so the test pops it before the next round
            // pushes another.
            nav->popViewController(false);
            settle(300);
            continue;
        }
        // An accepted save closes the screen by itself. From here on the pointer is only compared
        // and not followed, since the screen may already be deleted.
        ASSERT_TRUE(harness::waitUntil([&] { return nav->topViewController() != screen; }));
        EXPECT_EQ(server().requestsTo("/api/user/setidcard").size(), before + 1);
        EXPECT_EQ(record->id_number, QString::fromLatin1(c.number));
        settle(300);
    }
}

TEST_F(ProfileEditorsTest, IntroductionEditorTextsAndPlaceholder)
{
    server().on("/api/doctor/edit", savedDoctor());
    auto record = std::make_shared<DoctorInfoModel>(doctor);
    record->winning = QStringLiteral("获奖");
    auto* intro = new ClinicIntroViewController;
    // The flag "winning" selects which field of the record is edited, along with the title, the
    // placeholder and the request field.
    intro->setPersonInfo(QStringLiteral("personInfo"));
    intro->setFlag(QStringLiteral("winning"));
    intro->setDocModel(record);
    push(intro);
    EXPECT_EQ(intro->title(), QStringLiteral("科研成果/获奖介绍"));
    EXPECT_EQ(intro->textView()->toPlainText(), QStringLiteral("获奖"));
    EXPECT_FALSE(intro->placeholder()->isVisible());
    intro->textView()->clear();
    EXPECT_TRUE(intro->placeholder()->isVisible());
    // Only the start of the placeholder is compared; the sample text after 范例： may change without
    // touching this test.
    EXPECT_TRUE(intro->placeholder()->text().startsWith(QStringLiteral("请填写医生科研成果/获奖介绍。\n范例：")));
    harness::screenshot(window, QStringLiteral("profile_intro_winning"));
    intro->textView()->setPlainText(QStringLiteral("新的成果"));
    tapSave();
    // The caller's record takes the text before the answer.
    EXPECT_EQ(record->winning, QStringLiteral("新的成果"));
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(server().requestsTo("/api/doctor/edit").value(0).field("winning"), QStringLiteral("新的成果"));
}

TEST_F(ProfileEditorsTest, IntroductionEditorKeepsALongTextWhole)
{
    // 1,200 characters with an emoji across the 1,000th: nothing is cut, on opening or on saving.
    const QString text = QString(999, QChar(u'简')) + QStringLiteral("😀") + QString(199, QChar(u'介'));
    // Sizes count UTF-16 units: 999 + 2 for the emoji + 199 = 1200. The emoji takes units 1,000
    // and 1,001, so a cut at 1,000 would split it in half.
    ASSERT_EQ(text.size(), 1200);
    server().on("/api/doctor/edit", savedDoctor());
    server().on("/api/clinic/edit", Answer::envelope(QJsonObject { { "id", 77 }, { "name", "云诊所" } }));
    struct Case {
        bool doctor;
        const char* path;
        const char* field;
    };
    for (const Case& c :
        { Case { true, "/api/doctor/edit", "superioritys" }, Case { false, "/api/clinic/edit", "descriptions" } }) {
        SCOPED_TRACE(c.path);
        // The wait below expects exactly one notification, so the one from the previous round has
        // to go first.
        posted.clear();
        auto* intro = new ClinicIntroViewController;
        auto record = std::make_shared<DoctorInfoModel>(doctor);
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 77;
        clinic->avatar = QStringLiteral("http://127.0.0.1/a.png");
        clinic->name = QStringLiteral("云诊所");
        clinic->phone = QStringLiteral("010-12345678");
        if (c.doctor) {
            record->superioritys = text;
            intro->setPersonInfo(QStringLiteral("personInfo"));
            intro->setFlag(QStringLiteral("superiority"));
            intro->setDocModel(record);
        } else {
            // A clinic's text enters through setContent(). The test leaves descriptions unset on
            // the model, so the comparison after the save shows that the editor wrote it there.
            intro->setContent(text);
            intro->setClinicModel(clinic);
        }
        push(intro);
        EXPECT_EQ(intro->textView()->toPlainText(), text);
        tapSave();
        ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
        EXPECT_EQ(server().requestsTo(c.path).value(0).field(c.field), text);
        EXPECT_EQ(c.doctor ? record->superioritys : clinic->descriptions, text);
        // The delayed close runs out before the next round pushes its own editor.
        settle(ClinicIntroViewController::kCloseDelayMs + 400);
    }
}

TEST_F(ProfileEditorsTest, AvatarUploadsThePickedSquareAndAnnouncesIt)
{
    // The fraction becomes a percentage with two decimals: 0.425 gives 42.50%.
    EXPECT_EQ(HeadPortraitController::progressText(0.425), QStringLiteral("上传进度 : 42.50%"));
    // A status of 200 counts as success whether it arrives as a number or as a string. Status 400
    // fails even though an address comes with it.
    const struct {
        QJsonValue status;
        QJsonValue data;
        bool succeeds;
    } cases[] = {
        { 200, QJsonObject { { "avatar", "https://img.example/a.jpg" } }, true },
        { "200", QJsonObject { { "avatar", "https://img.example/b.jpg" } }, true },
        { 400, QJsonObject { { "avatar", "https://img.example/c.jpg" } }, false },
        // A success without an address would leave the receivers an empty picture.
        { 200, QJsonObject {}, false },
        { 200, QJsonObject { { "avatar", "" } }, false },
    };
    // The stored role is manager, yet the id expected in the upload is 301, the one in the doctor
    // record given to the screen.
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("manager"));
    for (const auto& c : cases) {
        server().on("/api/user/update-avatar",
            Answer::json(QJsonObject { { "status", c.status }, { "data", c.data }, { "msg", "" } }));
        avatars.clear();
        auto* screen = new HeadPortraitController;
        screen->setType(QStringLiteral("doctor_KDW"));
        screen->setDocInfoModel(doctor);
        push(screen);
        screen->chooseSource();
        ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
        platform::ActionSheet::visibleSheets().value(0)->tapButton(0);
        const QString expected = QString::fromUtf8(
            c.succeeds ? HeadPortraitController::kSucceededText : HeadPortraitController::kFailedText);
        ASSERT_TRUE(harness::waitUntil(
            [&] {
                // Each poll moves the clock on by 50 ms, which the picker needs before it can
                // answer.
                settle(50);
                return textHuds().contains(expected);
            },
            8000));
        // Earlier rounds have left their uploads in the list, so the newest is the one to read.
        const standin::RecordedRequest sent = server().requestsTo("/api/user/update-avatar").last();
        // In a multipart body a blank line separates a part's header from its value, hence the two
        // line breaks before 301.
        EXPECT_TRUE(sent.body.contains("name=\"id\"\r\n\r\n301\r\n")) << "a registering doctor's own id";
        EXPECT_TRUE(sent.body.contains("filename=\"avatar\""));
        const QImage uploaded = QImage::fromData(screen->imgData());
        EXPECT_EQ(uploaded.width(), uploaded.height());
        if (c.succeeds) {
            ASSERT_EQ(avatars.size(), 1);
            EXPECT_EQ(avatars[0].value("type").toString(), "doctor_KDW");
            EXPECT_EQ(avatars[0].value("imageUrl").toString(), c.data.toObject().value("avatar").toString());
        } else {
            EXPECT_TRUE(avatars.isEmpty());
        }
        nav->popViewController(false);
        // Neighbouring rounds can expect the same text, so a message still showing from this round
        // would end the next wait too early.
        settle(2000);
    }
}

TEST_F(ProfileEditorsTest, AvatarSheetAndExamplePanels)
{
    // With a camera present the sheet offers three buttons: the camera, the album and cancel.
    album->hasCamera = true;
    auto clinic = std::make_shared<ClinicModel>();
    clinic->id = 9000000001;
    auto* screen = new HeadPortraitController;
    screen->setType(QStringLiteral("clinic"));
    screen->setClinicModel(clinic);
    push(screen);
    // The clinic was given no picture, so the icon shows the default image.
    EXPECT_EQ(screen->icon()->pixmap().toImage(), platform::imageNamed(QStringLiteral("clinicAddDefault")).toImage());
    screen->chooseSource();
    ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
    EXPECT_EQ(platform::ActionSheet::visibleSheets().value(0)->buttonTitles(),
        (QStringList { "拍照", "从相册选择头像", "取消" }));
    harness::screenshot(window, QStringLiteral("profile_avatar_sheet"));
    // Index 2 is the cancel button. The fake album records what it is asked for, and after a
    // cancel that record must be empty.
    platform::ActionSheet::visibleSheets().value(0)->tapButton(2);
    settle(300);
    EXPECT_TRUE(album->asked.isEmpty());

    // Two taps give two panels: the second is added and does not replace the first.
    harness::tap(harness::findByText(screen, QStringLiteral("(查看示例)")));
    harness::tap(harness::findByText(screen, QStringLiteral("(查看示例)")));
    QList<expHeadView*> panels = screen->findChildren<expHeadView*>();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->pictureView()->pixmap().toImage().size(),
        platform::imageNamed(QStringLiteral("clinicexamplepicture")).toImage().size());
    harness::screenshot(window, QStringLiteral("profile_avatar_example"));
    QWidget* close = nullptr;
    // The close control is looked up by its accessible name, and only inside the second panel, so
    // the first is left alone.
    for (QWidget* w : panels[1]->findChildren<QWidget*>())
        if (w->accessibleName() == QStringLiteral("关闭示例"))
            close = w;
    ASSERT_TRUE(close);
    harness::tap(close);
    settle(100);
    // findChildren also counts hidden widgets, so a count of one means that the closed panel is
    // really gone and not just out of sight.
    EXPECT_EQ(screen->findChildren<expHeadView*>().size(), 1);
}

} // namespace
} // namespace profiletest
