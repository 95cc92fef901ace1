#!/usr/bin/env python3
"""Writes the address forms' area list (Resources/area/area.json) from the MIT-licensed npm package
china-area-data (v5/data.json), in the layout the forms read: provinces under "0", "1", ..., each a
one-key dictionary {province: {"0": {city: [districts]}, ...}}.

    npm pack china-area-data@5.0.1 && tar xzf china-area-data-5.0.1.tgz
    tools/area/generate_area_list.py package/v5/data.json Resources/area/area.json

The package names the city level of a municipality "市辖区" or "县"; the map service's search writes
the municipality's own name there ("北京市"), so the list does too, with the districts of both. A
special administrative region, whose package entry lists its districts directly, gets the same
shape. A county-level city governed by its province is a city of its own, and a city without
districts in the package has itself as its one district, so that no picker opens on an empty list.
"""
import json
import sys

MUNICIPAL_CITY_LEVELS = ("市辖区", "县")
PROVINCE_GOVERNED = ("省直辖县级行政区划", "自治区直辖县级行政区划")


def build(data):
    provinces = []
    for pcode, pname in data["86"].items():
        children = data.get(pcode, {})
        cities = []
        if children and all(name in MUNICIPAL_CITY_LEVELS for name in children.values()):
            districts = []
            for ccode in children:
                districts.extend(data.get(ccode, {}).values())
            cities.append((pname, districts))
        elif children and all(ccode not in data for ccode in children):
            cities.append((pname, list(children.values())))
        else:
            for ccode, cname in children.items():
                if cname in PROVINCE_GOVERNED:
                    for name in data.get(ccode, {}).values():
                        cities.append((name, [name]))
                    continue
                districts = list(data.get(ccode, {}).values())
                cities.append((cname, districts or [cname]))
        provinces.append((pname, cities))
    return {
        str(i): {pname: {str(j): {cname: districts} for j, (cname, districts) in enumerate(cities)}}
        for i, (pname, cities) in enumerate(provinces)
    }


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate_area_list.py <china-area-data v5/data.json> <out.json>")
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump(build(data), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
