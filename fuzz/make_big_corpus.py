#!/usr/bin/env python3
"""Writes the large inputs of the fuzz corpus: files whose records and cards reach the readers'
64 KiB chunks and 1 MiB limit, so that a mutation lands on either side of them. libFuzzer grows
its own inputs only slowly; without these it would hardly ever get that far.

Run again after changing a limit; every file stays under the fuzzer's -max_len (1.5 MiB)."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
CHUNK = 64 * 1024
LIMIT = 1024 * 1024
MAX_LEN = LIMIT + LIMIT // 2

HEADING = ("Name,E-mail Address,Home Street,Home City,Home Postal Code,Home State,"
           "Home Country/Region,Home Phone,Home Fax,Home Mobile Phone,Business Street,"
           "Business City,Business Postal Code,Business State,Business Country/Region,"
           "Business Phone,Business Fax,Company,Notes\r\n")


def record(name, company="", notes="", phone=""):
    cells = [name, name.split()[0].lower() + "@reef.test", "1 Quay", "Poole", "BH15", "Dorset",
             "UK", phone, "", "07700 900", "", "", "", "", "", "", "", company, notes]
    return ",".join('"' + c.replace('"', '""') + '"' for c in cells) + "\r\n"


def padded_to(text, offset, encode, filler="x"):
    """Pads `text` with filler so that the next character encoded starts at byte `offset`."""
    missing = offset - len(encode(text))
    assert missing >= 0 and missing % len(encode(filler)) == 0
    return text + filler * (missing // len(encode(filler)))


def write(target, name, data):
    assert len(data) <= MAX_LEN, (name, len(data))
    path = os.path.join(HERE, "corpus", target, name)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def csv_files():
    utf8 = lambda t: t.encode("utf-8")
    # A record just under the limit, its notes quoted with doubled quotes and line breaks, a
    # character of three bytes across the end of the first chunk, and records after it that
    # lie beyond the first megabyte of the file.
    head = HEADING + record("Ann Öztürk", "Blue Reef", 'say "hi", then\r\nleave') + record(
        "Bo Smith", "", "", "555 0101")
    big = padded_to(head + '"Cy Big"' + "," * 18 + '"', CHUNK - 1, utf8, "n") + '€ ""q""\r\n'
    big = padded_to(big, len(utf8(head)) + LIMIT - 300, utf8, "n") + '"\r\n'
    data = utf8(big + record("Di Ng", "Ng & Co") + record("Ed Mu", "", "x" * 200))
    assert data[CHUNK - 1:CHUNK + 2] == "€".encode("utf-8")
    write("csv", "big-record.csv", data)

    # UTF-16 both ways round, a character of two halves across each of the first chunk ends.
    for codec, name in (("utf-16-le", "big-utf16le.csv"), ("utf-16-be", "big-utf16be.csv")):
        enc = lambda t, c=codec: t.encode(c)
        text = HEADING + record("Łukasz Żółć", "Ζωή Dive", "😀 first")
        for n in range(1, 3):
            # the mark takes two bytes
            text = padded_to(text + '"', n * CHUNK - 2 - 2, enc) + '😀 across"' + "," * 18 + "\r\n"
            text += record("Ann Öztürk", "Café", "€ 5")
        data = (b"\xff\xfe" if codec.endswith("le") else b"\xfe\xff") + enc(text)
        assert enc("😀")[:2] == data[CHUNK - 2:CHUNK]
        write("csv", name, data)


def folded(value, width=75, indent=" "):
    return "\r\n".join(value[i:i + width] if i == 0 else indent + value[i:i + width]
                       for i in range(0, len(value), width))


def base64ish(size):
    stretch = "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////+8AAEQgAAQABAwEiAAIRAQ=="
    return (stretch * (size // len(stretch) + 1))[:size]


def vcard_files():
    # A phone's export: 2.1 cards, a photo over the limit on its own, bare base64 lines, a key.
    cards = (
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;Ay=C5=9Fe;;;\r\n"
        "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ay=C5=9Fe =C3=96zt=C3=BC=\r\n rk\r\n"
        "TEL;CELL;PREF:+90 555 0101\r\n"
        "PHOTO;ENCODING=BASE64;JPEG:" + folded(base64ish(LIMIT + LIMIT // 8), 72, "  ") +
        "\r\n\r\nEMAIL;HOME:ayse@reef.test\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Blue Reef\r\nORG:Blue Reef Diving\r\n"
        "SOUND;ENCODING=BASE64;TYPE=WAVE:\r\n" + "\r\n".join([base64ish(76)] * 200) + "\r\n\r\n"
        "item1.KEY;ENCODING=BASE64;TYPE=X509:" + folded(base64ish(4000)) + "\r\n"
        "TEL;WORK:555 0202\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy\r\n"
        "LOGO:data:image/png;base64," + base64ish(CHUNK + 100) + "\r\nEND:VCARD\r\n")
    write("vcard", "phone-photos.vcf", cards.encode("utf-8"))

    # A card just under the limit in what counts: a folded note and quoted-printable soft
    # breaks, with a card after it.
    note = folded("Notes " + "n" * (LIMIT - 400))
    cards = ("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Diver\r\nTEL;TYPE=WORK:555 1\r\n"
             "ADR;TYPE=WORK:;;2 Quay\\nUnit 4;Poole;Dorset;BH15;UK\r\n"
             "NOTE:" + note + "\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:Jos=C3=A9 M=C3=BC=\r\n"
             " ller\r\nNOTE;QUOTED-PRINTABLE:" + "=41=42=43=\r\n" * 2000 + "\r\nEND:VCARD\r\n")
    write("vcard", "near-limit.vcf", cards.encode("utf-8"))

    # UTF-16 big-endian with its mark, a folded line across the first chunk's end.
    text = ("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Łukasz Żółć\r\nTEL;TYPE=CELL:07700 1\r\n"
            "NOTE:" + folded("Ζωή " * (CHUNK // 4)) + "\r\n"
            "PHOTO;ENCODING=b:" + folded(base64ish(CHUNK)) + "\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:😀 Dive\r\nEND:VCARD\r\n")
    write("vcard", "utf16be.vcf", b"\xfe\xff" + text.encode("utf-16-be"))


if __name__ == "__main__":
    csv_files()
    vcard_files()
