#!/usr/bin/env python3
"""Writes data/users.json, the city mode's bot name list.

A JSON array of 1000 entries {"name": {"title", "first", "last"}}. Titles are forms of address;
first and last names are Chinese epithets, combined so that the list reads varied in a match.
The list is fixed by the seed, so running the script again gives the same file.
"""
import json
import os
import random
import sys

COUNT = 1000
SEED = 20240613

TITLES = ["mr", "mrs", "ms", "miss", "monsieur", "madame", "mademoiselle"]

# Two-character epithets for the "first" member: what a bot hole calls itself.
FIRST = [
    "飞天", "无敌", "闪电", "霹雳", "旋风", "黑洞", "吞天", "小霸", "神秘", "快乐",
    "逍遥", "潇洒", "勇敢", "机智", "沉默", "疯狂", "淡定", "威武", "可爱", "呆萌",
    "暴走", "狂野", "温柔", "冷酷", "热血", "孤独", "幸运", "倔强", "迷糊", "调皮",
    "超级", "终极", "传奇", "无名", "流浪", "深海", "火焰", "寒冰", "星辰", "月光",
    "清风", "烈日", "雷霆", "银河", "宇宙", "天空", "大地", "江湖", "侠客", "独行",
    "贪吃", "吃货", "饿狼", "巨能", "金牌", "钻石", "黄金", "白银", "青铜", "王者",
]

# Two-character epithets for the "last" member.
LAST = [
    "大侠", "少年", "王子", "公主", "剑客", "骑士", "猎人", "法师", "战神", "霸主",
    "狂人", "达人", "高手", "新手", "老司机", "小白", "大王", "将军", "队长", "先生",
    "女士", "宝宝", "同学", "老师", "船长", "行者", "浪子", "书生", "隐士", "掌门",
    "熊猫", "老虎", "狐狸", "兔子", "猫咪", "小狗", "海豚", "雄鹰", "飞龙", "麒麟",
    "吞噬者", "收割者", "清道夫", "推土机", "吸尘器", "大胃王", "美食家", "探险家", "旅行者", "梦想家",
]


def build(rng):
    users = []
    for _ in range(COUNT):
        users.append({
            "name": {
                "title": rng.choice(TITLES),
                "first": rng.choice(FIRST),
                "last": rng.choice(LAST),
            }
        })
    return users


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "users.json")
    users = build(random.Random(SEED))
    with open(out, "w", encoding="utf-8") as f:
        # One entry per line: small to diff, easy to read.
        f.write("[\n" + ",\n".join(json.dumps(u, ensure_ascii=False) for u in users) + "\n]\n")
    print(f"wrote {len(users)} names to {out}")


if __name__ == "__main__":
    main()
