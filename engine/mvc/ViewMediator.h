#pragma once

#include <string>
#include <utility>

#include "engine/mvc/Mediator.h"

namespace rm {

// A mediator with its view component, e.g. ViewMediator<Ref<ScorePanel>>.
// The view type is the game's choice; the framework never looks inside.
template <class View>
class ViewMediator : public Mediator {
  public:
    ViewMediator(std::string name, View view) : Mediator(std::move(name)), view_(std::move(view)) {}

    View& GetViewComponent() { return view_; }
    const View& GetViewComponent() const { return view_; }
    void SetViewComponent(View view) { view_ = std::move(view); }

  private:
    View view_;
};

}  // namespace rm
