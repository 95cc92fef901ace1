#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Consultation/CTRightTable.h"
#include "Controllers/Consultation/DockTable.h"
#include "Controllers/Consultation/DrugsDetailsVC.h"
#include "Controllers/Consultation/GoodsView.h"
#include "Controllers/Consultation/MedicineCart.h"
#include "Models/Consultation/ZoomMod.h"

#include <QPointer>

class QLabel;
namespace platform {
class Button;
}

// "添加建议用药": the doctor picks, out of the catalogue of the pharmacy where the patient sat, the
// medicines to suggest, with a count each, and goes on to the advice summary. Categories on the left,
// their medicines with check boxes on the right, the cart under them.
class QRVMedicineShopVc final : public BaseViewController, public DockTavleViewDelegate, public RightTableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kGetClassificationList = "getClassificationList";
    static constexpr int kBottomBarHeight = 50;
    // The columns end this far above the screen's bottom: the navigation bar and the bottom bar.
    static constexpr int kColumnsInset = 114;

    QRVMedicineShopVc();
    ~QRVMedicineShopVc() override;

    void setZoomModel(std::shared_ptr<ZoomMod> model) { m_zoomModel = std::move(model); }
    const std::shared_ptr<ZoomMod>& zoomModel() const { return m_zoomModel; }
    // No advice text (a bare picker) is not an empty one: the summary then sends no `content`.
    void setAdviceStr(std::optional<QString> advice) { m_adviceStr = std::move(advice); }
    const std::optional<QString>& adviceStr() const { return m_adviceStr; }

    // The shared cart, made on first use.
    const MedicineCart& goodsM();

    void dataSource();
    void goodsAction();
    void nextAction();
    void pushAdviceVC();
    // The refresh after a change made in the sheet or on the advice summary.
    void refreshAfterChange();

    void dockClickindexPathRow(const MedicineList& list, const std::optional<platform::IndexPath>& index,
        const platform::IndexPath& indeXPath) override;
    void quantity(const std::shared_ptr<MedicineMod>& medicine) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    const CategoryList& dockArray() const { return m_dockArray; }
    DockTable* dockTavleView() const { return m_dockTavleView; }
    CTRightTable* rightTableView() const { return m_rightTableView; }
    GoodsView* goodsView() const { return m_goodsView; }
    DrugsDetailsVC* drugDetails() const { return m_drugDetails; }
    QWidget* goodsBackView() const { return m_goodsBackView; }
    platform::Button* goodsBtn() const { return m_goodsBtn; }
    QLabel* badgeLab() const { return m_badgeLab; }
    QLabel* countLab() const { return m_countLab; }
    platform::Button* nextBtn() const { return m_nextBtn; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setUpDockTableView();
    void setUpRightTableView();
    void setUpBottomView();
    void refreshBottomBar();
    void showDetails(const std::shared_ptr<MedicineMod>& medicine);

    std::shared_ptr<ZoomMod> m_zoomModel;
    std::optional<QString> m_adviceStr;
    MedicineCart m_goodsM;
    CategoryList m_dockArray;
    DockTable* m_dockTavleView = nullptr;
    CTRightTable* m_rightTableView = nullptr;
    QPointer<GoodsView> m_goodsView;
    QPointer<DrugsDetailsVC> m_drugDetails;
    QWidget* m_goodsBackView = nullptr;
    platform::Button* m_goodsBtn = nullptr;
    QLabel* m_badgeLab = nullptr;
    QLabel* m_countLab = nullptr;
    platform::Button* m_nextBtn = nullptr;
};
