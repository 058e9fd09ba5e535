// The Japanese edition. Written in UTF-8; every literal reaches the binary
// as Shift-JIS (scripts/encode-cp932.py).
#include "plugin/Edition.h"

const Edition kEdition = {
    "ローカルVossimer ver.3.12　　　　(C) 2026 The Vossimer developers",
    {
        "ローカルVossimer（Dialog）",
        "ローカルVossimer（Simple）",
        "ローカルVossimer（Center）",
    },
    "ローカルVossimer",
    {
        "オブジェクトが1つも有りません。",
        "カレントオブジェクトが有りません。",
        "何も選択されていません",
        "頂点が1つしか選択されていません",
        "2点が同一箇所にあります。",
        "3点が一直線上にあります。",
        "選択箇所が多すぎます。",
        "重心がローカル座標の中心にあります。",
        "ローカル座標を設定しました。",
        "ローカル座標の中心を移動します。\nオブジェクトも移動させますか？",
        "ローカル座標の中心 および\nオブジェクトを移動しました。",
        "ローカル座標の中心のみ移動しました。",
    },
    0x249,
    0x2490,
    0,
};
