#pragma once

namespace rm {

// Fixed names and values of the form framework.
struct SysDefine {
    static constexpr const char* SYS_PATH_CANVAS = "prefabs\\Canvas";
    static constexpr const char* SYS_PATH_UIFORMS_CONFIG_INFO = "json\\UIFormsConfigInfo";
    static constexpr const char* SYS_TAG_CANVAS = "_TagCanvas";
    static constexpr const char* SYS_TAG_UICAMERA = "_TagUICamera";
    static constexpr const char* SYS_NORMAL_NODE = "Normal";
    static constexpr const char* SYS_FIXED_NODE = "Fixed";
    static constexpr const char* SYS_POPUP_NODE = "PopUp";
    static constexpr const char* SYS_SCRIPTMANAGER_NODE = "_ScriptMgr";
    static constexpr const char* SYS_UIMASK_NODE = "_UIMaskPanel";
    static constexpr const char* SYS_CUTIMG_NODE = "cutImg";
    static constexpr const char* SYS_UICAMERA_NODE = "UICamera";

    // Mask colours (r = g = b, then alpha) by lucency type.
    static constexpr float SYS_UIMASK_LUCENCY_COLOR_RGB = 1.0f;
    static constexpr float SYS_UIMASK_LUCENCY_COLOR_RGB_A = 0.0f;
    static constexpr float SYS_UIMASK_TRANS_LUCENCY_COLOR_RGB = 220.0f / 255.0f;
    static constexpr float SYS_UIMASK_TRANS_LUCENCY_COLOR_RGB_A = 50.0f / 255.0f;
    static constexpr float SYS_UIMASK_IMPENETRABLE_COLOR_RGB = 50.0f / 255.0f;
    static constexpr float SYS_UIMASK_IMPENETRABLE_COLOR_RGB_A = 100.0f / 255.0f;

    // The layer the UI canvas is on; "UICamera" draws only this layer.
    static constexpr int SYS_UI_LAYER = 5;
};

}  // namespace rm
