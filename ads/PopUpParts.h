#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Button.h"
#include "ui/BaseUIForm.h"

namespace rm::popup_parts {

// The settings every pop-up of this folder takes at creation.
inline void SetPopUpType(UIType& type) {
    type.UIForms_ShowMode = UIFormShowMode::Normal;
    type.UIForms_Type = UIFormType::PopUp;
    type.UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
}

inline Button* FindButton(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

// A form that goes takes its mediator with it, unless a newer form registered its own.
template <class Mediator, class Form>
void RemoveOwnMediator(const Form* form) {
    auto m = Facade::Instance().RetrieveMediatorAs<Mediator>(Mediator::NAME);
    if (m && m->GetViewComponent().get() == form) Facade::Instance().RemoveMediator(Mediator::NAME);
}

template <class Mediator, class Form>
void RegisterMediatorOf(Form* form) {
    Facade::Instance().RegisterMediator(std::make_shared<Mediator>(Ref<Form>(form)));
}

}  // namespace rm::popup_parts
