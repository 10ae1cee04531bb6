#pragma once

#include <cstdint>

namespace rm {

// The layer node a form is placed under.
enum class UIFormType : int32_t { Normal = 0, Fixed = 1, PopUp = 2 };
// How showing and closing a form treat the other forms.
enum class UIFormShowMode : int32_t { Normal = 0, ReverseChange = 1, HideOther = 2 };
// The modal mask behind a pop-up.
enum class UIFormLucenyType : int32_t {
    Lucency = 0,
    Translucence = 1,
    ImPenetrable = 2,
    Pentrate = 3
};

// The properties of one form. A form sets what it needs in its creation hook, before the
// manager first reads them.
struct UIType {
    bool IsClearStack = false;
    UIFormType UIForms_Type = UIFormType::Normal;
    UIFormShowMode UIForms_ShowMode = UIFormShowMode::Normal;
    UIFormLucenyType UIForm_LucencyType = UIFormLucenyType::Lucency;
};

}  // namespace rm
