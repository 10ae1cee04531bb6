#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"
#include "ui/UIManager.h"

namespace rm {

class TwoButtonPopUp;

// Turns an offer pop-up's two presses into its offer (the form's own handler) or closing:
// the screen slides `closeSlide`, the form closes, a click sounds.
class TwoButtonPopUpMediator : public ViewMediator<Ref<TwoButtonPopUp>> {
  public:
    void OnRegister() override;
    void OnRemove() override;

    virtual void OfferActionHandle() = 0;
    void CloseActionHandle();

  protected:
    TwoButtonPopUpMediator(std::string name, Ref<TwoButtonPopUp> view, const char* form,
                           UIManager::UIPanleChangeType closeSlide);

  private:
    const char* form_;
    UIManager::UIPanleChangeType closeSlide_;
    uint64_t offerHandle_ = 0, closeHandle_ = 0;
};

}  // namespace rm
