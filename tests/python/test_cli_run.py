"""cli_run: the command line in process, as a tuple (exit code, stdout, stderr)."""

import inspect
import json
import os

import pytest

import _krelo


def test_signature():
    assert str(inspect.signature(_krelo.cli_run)) == "(args)"


def test_no_words_give_the_main_help():
    code, out, err = _krelo.cli_run([])
    assert (code, err) == (0, "")
    assert out.startswith("krelo 0.4.0\n")
    assert _krelo.cli_run(["--help"]) == (0, out, "")


def test_result_types():
    result = _krelo.cli_run(["--version"])
    assert type(result) is tuple and len(result) == 3
    assert [type(item) for item in result] == [int, str, str]
    assert result == (0, "krelo 0.4.0", "")


@pytest.mark.parametrize("args", [
    ["path", "--path", "m0 0 l10 10"],
    ("path", "--path", "m0 0 l10 10"),
    ["p", "--path", "m0 0 l10 10"],
])
def test_sequences_of_words(args):
    assert _krelo.cli_run(args) == (0, "M0 0 L10 10", "")


def test_words_pass_unchanged():
    # The first word is the command: no program name goes in front.
    assert _krelo.cli_run(["krelo", "path"]) == (2, "", "invalid choice: 'krelo'")
    code, out, err = _krelo.cli_run(["path", "--path", "m1 1 l1 1", "--op", "translate:1,1"])
    assert (code, out, err) == (0, "M2 2 L3 3", "")


@pytest.mark.parametrize("args, code, out, err", [
    (["bogus"], 2, "", "invalid choice: 'bogus'"),
    ([""], 2, "", "invalid choice: ''"),
    (["path", "--path", "x"], 1, "", "Unsupported path command: x"),
    (["info", "-i", "<svg"], 1, "", "XML parse error: Malformed XML. 1:1 unclosed token"),
])
def test_failures_are_returned_not_raised(args, code, out, err):
    assert _krelo.cli_run(args) == (code, out, err)


INPUT_COMMANDS = [["opt"], ["path"], ["measure"], ["sanitize"], ["viewbox", "--fit-content"],
                  ["convert"], ["center"], ["info"], ["trace"], ["trace2"]]


@pytest.mark.parametrize("kind", ["device", "fifo", "folder", "missing"])
@pytest.mark.parametrize("command", INPUT_COMMANDS, ids=lambda words: words[0])
def test_unreadable_input_gives_one_message_for_every_command(tmp_path, command, kind):
    if kind == "fifo":
        os.mkfifo(tmp_path / "fifo")
    name, message = {
        "device": ("/dev/zero", "not a regular file"),
        "fifo": (str(tmp_path / "fifo"), "not a regular file"),
        "folder": (str(tmp_path), "Is a directory"),
        "missing": (str(tmp_path / "missing.svg"), "No such file or directory"),
    }[kind]
    assert _krelo.cli_run([*command, "-i", name]) == (1, "", message)
    # validate gives its invalid report instead of failing.
    assert _krelo.cli_run(["validate", "-i", name]) == (1, "invalid\nerror: " + message, "")


def test_an_invalid_document_fails_with_its_report():
    code, out, err = _krelo.cli_run(["validate", "-i", "<svg"])
    assert code == 1 and err == ""
    assert out.startswith("invalid")


def test_info_report():
    code, out, err = _krelo.cli_run(["info", "--compact", "-i", "<svg/>"])
    assert (code, err) == (0, "")
    assert json.loads(out)["element_counts"] == {"svg": 1}


def test_output_file(tmp_path):
    target = tmp_path / "out.txt"
    assert _krelo.cli_run(["path", "--path", "m0 0 l1 1", "--output", str(target)]) == (0, "", "")
    assert target.read_text(encoding="utf-8") == "M0 0 L1 1\n"


def test_non_ascii_words_round_trip():
    code, out, err = _krelo.cli_run(["\u00e9t\u00e9"])
    assert (code, out, err) == (2, "", "invalid choice: '\u00e9t\u00e9'")


@pytest.mark.parametrize("args, message", [
    ("version", "a str is not taken as a sequence of texts"),
    (["version", 1], "'int' object is not an instance of 'str'"),
    (["version", None], "'None' is not an instance of 'str'"),
    (["version", b"x"], "'bytes' object is not an instance of 'str'"),
    (None, "'None' is not an instance of 'Sequence'"),
    ({"version"}, "'set' object is not an instance of 'Sequence'"),
    (iter(["version"]), "'list_iterator' object is not an instance of 'Sequence'"),
])
def test_texts_refusals(args, message):
    with pytest.raises(TypeError) as caught:
        _krelo.cli_run(args)
    assert str(caught.value) == message
    assert caught.value.__notes__ == ["while processing 'args'"]


def test_lone_surrogates_are_refused():
    with pytest.raises(UnicodeEncodeError) as caught:
        _krelo.cli_run(["\udc80"])
    assert caught.value.__notes__ == ["while processing 'args'"]


def test_args_is_required():
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'args'"):
        _krelo.cli_run()
