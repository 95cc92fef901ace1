/*
 * Opens picker sheets over a bare root widget, sets their wheels in code and closes them by taps,
 * to see which callback runs and with what row. The string sheet answers through two lambdas,
 * while the custom sheet asks a delegate for its columns and reports selection, success and
 * cancelling to it. The last test needs no sheet: it sends key events to line edits to see which
 * characters each keyboard type lets in.
 */
#include "support/Harness.h"

#include "Platform/ui/CustomPickerSheet.h"
#include "Platform/ui/KeyboardType.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/StringPickerSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class PickerSheetTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root = new QWidget;
        root->resize(375, 667);
        root->show();
    }
    void TearDown() override
    {
        // The root has no parent, so it is its own window and the sheets are its children;
        // deleting it also removes a sheet that is still open. This comes before the base class
        // tears down.
        delete root;
        WindowTest::TearDown();
    }
    QWidget* root = nullptr;
};

TEST_F(PickerSheetTest, TheStringSheetStartsOnItsRowAndReportsThePickedRowOnce)
{
    // No row is numbered -1, so this value means the done callback has not run.
    int doneRow = -1;
    QString doneText;
    int cancels = 0;
    auto* sheet = platform::StringPickerSheet::showPickerWithTitle(
        QString(), { "全部", "视频咨询", "语音咨询" }, 0,
        [&](int row, const QString& text) {
            doneRow = row;
            doneText = text;
        },
        [&] { ++cancels; }, root);
    // The list is static and shared by all sheets, so a sheet left open earlier would make this
    // comparison fail.
    ASSERT_EQ(platform::PickerSheet::visibleSheets(), QList<platform::PickerSheet*> { sheet });
    EXPECT_EQ(sheet->parentWidget(), root->window());
    EXPECT_EQ(sheet->wheel()->selectedRow(), 0);
    ASSERT_TRUE(sheet->cancelButton());
    sheet->wheel()->selectRow(2, false);
    harness::tap(sheet->doneButton());
    EXPECT_EQ(doneRow, 2);
    EXPECT_EQ(doneText, "语音咨询");
    EXPECT_TRUE(platform::PickerSheet::visibleSheets().isEmpty());
    EXPECT_EQ(cancels, 0);

    // Cancelled by its button or by a tap beside it: nothing is picked.
    doneRow = -1;
    sheet = platform::StringPickerSheet::showPickerWithTitle(
        QString(), { "a", "b" }, 1, [&](int row, const QString&) { doneRow = row; }, [&] { ++cancels; }, root);
    EXPECT_EQ(sheet->wheel()->selectedRow(), 1);
    harness::tap(sheet->cancelButton());
    sheet = platform::StringPickerSheet::showPickerWithTitle(
        QString(), { "a" }, 0, [&](int row, const QString&) { doneRow = row; }, [&] { ++cancels; }, root);
    // The sheet widget reaches beyond its panel, and a tap at this point near its top counts as a
    // cancel. With the button tap before it, that makes two.
    harness::tap(sheet, QPoint(100, 50));
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(doneRow, -1);
}

// Two columns whose second one lists the months of the first one's choice.
struct Columns final : platform::CustomPickerSheetDelegate {
    // Log of the delegate calls in the order they came; the tests compare it to prove both order
    // and number.
    QStringList calls;
    int numberOfComponentsInPickerView(platform::CustomPickerSheet*) override { return 2; }
    int numberOfRowsInComponent(platform::CustomPickerSheet* sheet, int component) override
    {
        // A sheet without columns has no selection to ask for, so the second column then gets 4
        // rows. With row 2 chosen in the first column it has 4 + 2 = 6.
        return component == 0 ? 3 : 4 + (sheet->numberOfComponents() > 0 ? sheet->selectedRowInComponent(0) : 0);
    }
    QString titleForRow(platform::CustomPickerSheet*, int row, int component) override
    {
        return QStringLiteral("%1-%2").arg(component).arg(row);
    }
    void didSelectRow(platform::CustomPickerSheet* sheet, int row, int component) override
    {
        calls << QStringLiteral("select %1 %2").arg(component).arg(row);
        // The second column's row count depends on this choice, so it must be asked for again;
        // otherwise its wheel would keep the old titles.
        if (component == 0)
            sheet->reloadComponent(1);
    }
    void configurePickerView(platform::CustomPickerSheet* sheet) override
    {
        calls << QStringLiteral("configure %1").arg(sheet->numberOfComponents());
        // The columns exist by the time this is called, so a starting row can be set here. Setting
        // it in code adds no "select" entry to the log.
        sheet->selectRow(1, 1, false);
    }
    void actionSheetPickerDidSucceed(platform::CustomPickerSheet* sheet) override
    {
        calls
            << QStringLiteral("done %1 %2").arg(sheet->selectedRowInComponent(0)).arg(sheet->selectedRowInComponent(1));
    }
    void actionSheetPickerDidCancel(platform::CustomPickerSheet*) override { calls << QStringLiteral("cancel"); }
};

TEST_F(PickerSheetTest, TheCustomSheetAsksItsDelegateForColumnsAndTellsItOfSetUpAndConfirmation)
{
    // The test shares ownership of the delegate, so the log can still be read after the sheet has
    // closed.
    auto columns = std::make_shared<Columns>();
    auto* sheet = platform::CustomPickerSheet::showPickerWithTitle(QString(), columns, true, root);
    ASSERT_EQ(sheet->numberOfComponents(), 2);
    EXPECT_EQ(sheet->wheel(0)->titles(), (QStringList { "0-0", "0-1", "0-2" }));
    EXPECT_EQ(sheet->wheel(1)->titles().size(), 4);
    EXPECT_EQ(sheet->selectedRowInComponent(1), 1);
    EXPECT_LT(sheet->wheel(0)->geometry().right(), sheet->wheel(1)->x());
    sheet->wheel(0)->selectRow(2, false);
    // Setting the wheel in code does not report, so the selection is announced by hand, as a turn
    // by the user would do. The log therefore holds "select 0 2" just once.
    sheet->wheel(0)->didSelectRow(2);
    EXPECT_EQ(sheet->wheel(1)->titles().size(), 6);
    harness::tap(sheet->doneButton());
    // The second column keeps row 1 when it is reloaded with more rows, hence "done 2 1".
    EXPECT_EQ(columns->calls, (QStringList { "configure 2", "select 0 2", "done 2 1" }));

    auto other = std::make_shared<Columns>();
    sheet = platform::CustomPickerSheet::showPickerWithTitle(QString(), other, false, root);
    // Passing false leaves out the cancel button, yet a tap beside the panel still cancels.
    EXPECT_FALSE(sheet->cancelButton());
    harness::tap(sheet, QPoint(100, 50));
    EXPECT_EQ(other->calls.last(), "cancel");
}

TEST_F(PickerSheetTest, APadsFieldIgnoresTypedKeysItsPadLacksButTakesPastes)
{
    struct Case {
        platform::KeyboardType type;
        QString typed;
        QString kept;
    };
    // From the same input the number pad keeps the four digits, the decimal pad keeps the point as
    // well, and both drop the letter, the space and the minus. The default type drops nothing.
    for (const Case& c : { Case { platform::KeyboardType::NumberPad, "1a2.3 -4", "1234" },
             Case { platform::KeyboardType::DecimalPad, "1a2.3 -4", "12.34" },
             Case { platform::KeyboardType::Default, "1a2.3", "1a2.3" } }) {
        QLineEdit field(root);
        platform::setKeyboardType(&field, c.type);
        EXPECT_EQ(platform::keyboardType(&field), c.type);
        field.setFocus();
        for (const QChar ch : c.typed) {
            // The key code says nothing about the character, so the filter has to decide by the
            // event's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&field, &press);
        }
        EXPECT_EQ(field.text(), c.kept);
        // Backspace carries no text and must still get through the filter: "1234" becomes "123".
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&field, &backspace);
        EXPECT_EQ(field.text(), c.kept.chopped(1));
    }
    QLineEdit pasted(root);
    platform::setKeyboardType(&pasted, platform::KeyboardType::NumberPad);
    // Pasting does not go through the key filter, so the letter stays. Code that reads such a
    // field cannot count on finding digits alone.
    QApplication::clipboard()->setText("62a2");
    pasted.paste();
    EXPECT_EQ(pasted.text(), "62a2");
}

} // namespace
