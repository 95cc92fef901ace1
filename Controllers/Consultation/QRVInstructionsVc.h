#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Consultation/ZoomMod.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QTextEdit;
class QRVInstructionsCell;

// The advice after a consultation ("添加医嘱"): the doctor writes it with the help of ready-made
// phrases offered as chips, then goes on to suggest medicines or skips both, which ends the
// consultation on the server and closes the presented stack. There is no way back.
class QRVInstructionsVc final : public BaseViewController, public BaseNaviPanBackDelegate {
    Q_OBJECT
public:
    static constexpr auto kGetAdviceList = "getAdviceList";
    static constexpr auto kExitVideo = "exitVideo";
    static constexpr auto kVoiceType = "2";
    static constexpr auto kSendFailedText = "发送失败，请重试";
    static constexpr int kPanelHeight = 254;

    // The medicines picker that "下一步" pushes, given the advice text and the record; installed by
    // the medicines screens. Without one, "下一步" only ends editing.
    using MedicineShopMaker
        = std::function<platform::ViewController*(const QString& adviceStr, const std::shared_ptr<ZoomMod>& zoomModel)>;
    static void setMedicineShopMaker(MedicineShopMaker maker);

    QRVInstructionsVc();
    ~QRVInstructionsVc() override;

    void setZoomModel(std::shared_ptr<ZoomMod> model) { m_zoomModel = std::move(model); }
    const std::shared_ptr<ZoomMod>& zoomModel() const { return m_zoomModel; }

    void requestAdvice();
    void skipClick();
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void nextBtnClick();
    void didSelectItem(QRVInstructionsCell* cell);
    void textViewDidChangeSelection();
    void keyBoardShow();
    void keyBoardHide();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    bool enablePanBack(BaseNaviViewController*) override { return false; }

    const QStringList& dataSource() const { return m_dataSource; }
    QList<QRVInstructionsCell*> cells() const { return m_cells; }
    QTextEdit* textView() const { return m_textView; }
    QLabel* placeholder() const { return m_lable; }
    QScrollArea* collectionView() const { return m_collectionView; }
    // Chip sizes: the phrase in the 17-point font within the screen width less 20, plus 10 each way.
    static QSize chipSize(const QString& phrase);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    class TouchRules;
    void reloadChips();
    void moveView(double to);

    std::shared_ptr<ZoomMod> m_zoomModel;
    QStringList m_dataSource;
    QScrollArea* m_collectionView = nullptr;
    QWidget* m_chips = nullptr;
    QList<QRVInstructionsCell*> m_cells;
    QTextEdit* m_textView = nullptr;
    QLabel* m_lable = nullptr;
    QWidget* m_content = nullptr;
    std::unique_ptr<TouchRules> m_touchRules;
    double m_lift = 0;
};
