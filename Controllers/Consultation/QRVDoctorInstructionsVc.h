#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class QScrollArea;
class QTextEdit;

// One ready-made phrase as a button that lights up while its phrase stands in the text.
class InstructionsCell final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "kInstructionsCell";
    explicit InstructionsCell(QWidget* parent = nullptr);

    void btnClick();

    platform::Button* btn;
    std::function<void()> btnClickBlock;
};

// The text area under the phrases, with "下一步".
class InstructionsFooterView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "kInstructionsFooter";
    static constexpr int kHeight = 300;
    explicit InstructionsFooterView(QWidget* parent = nullptr);

    QTextEdit* textView;
    platform::Button* nextBtn;
};

// The advice as a list of phrases that cannot be added twice; a phrase's button is lit while its
// phrase stands in the text, whether it was added by the button or typed. The text and "下一步"
// scroll with the phrases.
class QRVDoctorInstructionsVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kGetAdviceList = "getAdviceList";
    static constexpr auto kDuplicateText = "不能添加重复的医嘱";
    static constexpr int kKeyboardLift = 200;
    static constexpr qint64 kKeyboardMs = 250;

    QRVDoctorInstructionsVc();
    ~QRVDoctorInstructionsVc() override;

    void requestAdvice();
    void didTapPhrase(int index);
    void textViewDidChange();
    void nextBtnClick();
    void keyboardWillShow();
    void keyboardWillHide();
    void leftAc() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    const QStringList& dataSource() const { return m_dataSource; }
    // One entry per phrase, whatever list is in hand.
    const QList<bool>& btnStatusArray();
    const QList<InstructionsCell*>& cells() const { return m_cells; }
    QTextEdit* textView() const { return m_textView; }
    InstructionsFooterView* footer() const { return m_footer; }
    QScrollArea* collectionView() const { return m_collectionView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initCollectionView();
    void reloadData();
    void reloadItem(int index);
    void moveView(double to);

    QStringList m_dataSource;
    QList<bool> m_btnStatusArray;
    QScrollArea* m_collectionView = nullptr;
    QWidget* m_content = nullptr;
    QList<InstructionsCell*> m_cells;
    InstructionsFooterView* m_footer = nullptr;
    QTextEdit* m_textView = nullptr;
    double m_lift = 0;
};
