#!/usr/bin/python3
"""A scriptable MongoDB wire-protocol peer for the report-server tests.

Listens on 127.0.0.1 (port 0: an ephemeral one) and prints "PORT <n>".
Holds one in-memory collection: find (equality filter, projection, sort,
limit, skip), replacement updates with upsert, distinct and ping work on it.
Every command but the handshake is appended to the commands file as one
canonical extended JSON line. Control lines on stdin (JSON), each answered
with "OK" on stdout:
  {"preload": [docs]}            documents the collection holds
  {"mode": "normal"|"n0"|"writeErrors"|"writeConcernError"|"ok0"|"silent"}
  {"refuse": [docnum, ...]}      updates of these docnums get a write error
  {"cursorError": n}             find returns n documents, then getMore fails
  {"dropAfter": n}               after n answered updates the peer goes away:
                                 the listener closes and every later request
                                 loses its connection unanswered
  {"stop": true}                 close the listener and every connection
"""

import argparse
import socket
import sys
import threading

from bson import json_util, ObjectId
from bson.json_util import JSONOptions, JSONMode
from mockupdb import MockupDB, OpMsgReply, OpReply

CANONICAL = JSONOptions(json_mode=JSONMode.CANONICAL)

state = {"docs": [], "mode": "normal", "refuse": set(), "cursorError": None, "dropAfter": None,
         "updates": 0}
lock = threading.Lock()


def record(path, doc):
    with lock, open(path, "a") as f:
        f.write(json_util.dumps(doc, json_options=CANONICAL) + "\n")


def matches(doc, flt):
    for k, v in flt.items():
        if v is None:
            if doc.get(k) is not None:
                return False
        elif isinstance(v, dict) and "$in" in v:
            if doc.get(k) not in v["$in"]:
                return False
        elif doc.get(k) != v:
            return False
    return True


def project(doc, proj):
    if not proj:
        return dict(doc)
    inc = [k for k, v in proj.items() if v and k != "_id"]
    if inc:
        out = {k: doc[k] for k in inc if k in doc}
        if proj.get("_id", 1) and "_id" in doc:
            out["_id"] = doc["_id"]
        return out
    return {k: v for k, v in doc.items() if not (k in proj and not proj[k])}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--commands", required=True)
    ap.add_argument("--max-wire", type=int, default=8)
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()

    server = MockupDB(port=args.port, auto_ismaster=False)
    server._address = ("127.0.0.1", args.port)

    def vanish(request):
        server._stopped = True
        try:
            server._listening_sock.close()
        except Exception:
            pass
        try:
            request._client.shutdown(socket.SHUT_RDWR)
        except Exception:
            pass

    def reply(request, doc):
        if isinstance(request.__class__.__name__, str) and request.__class__.__name__ == "OpMsg":
            request.reply(OpMsgReply(doc))
        else:
            request.reply(OpReply(doc))

    def handle(request):
        try:
            return answer(request)
        except Exception as e:  # shown to the test's output, never hidden
            import traceback
            traceback.print_exc()
            raise

    def answer(request):
        name = request.command_name.lower() if request.command_name else ""
        doc = request.doc
        if name in ("ismaster", "hello"):
            hello = {"ismaster": True, "isWritablePrimary": True, "minWireVersion": 0,
                     "maxWireVersion": args.max_wire, "maxBsonObjectSize": 16777216,
                     "maxMessageSizeBytes": 48000000, "maxWriteBatchSize": 100000, "ok": 1}
            reply(request, hello)
            return True
        with lock:
            gone = state["dropAfter"] is not None and state["updates"] >= state["dropAfter"]
        if gone:
            vanish(request)
            return True
        record(args.commands, doc)
        with lock:
            mode = state["mode"]
        if mode == "silent":
            return True  # never answered
        if name in ("saslstart", "saslcontinue"):
            reply(request, {"ok": 0, "errmsg": "Authentication failed.", "code": 18,
                            "codeName": "AuthenticationFailed"})
            return True
        if mode == "ok0" and name not in ("ping",):
            reply(request, {"ok": 0, "errmsg": "refused", "code": 8000})
            return True
        coll = doc.get(name) if name in ("find", "update", "distinct") else None
        if name == "ping":
            reply(request, {"ok": 1})
        elif name == "find":
            flt = doc.get("filter", {})
            with lock:
                found = [d for d in state["docs"] if matches(d, flt)]
                cut = state["cursorError"]
            for key, direction in reversed(list(doc.get("sort", {}).items())):
                found.sort(key=lambda d: str(d.get(key, "")), reverse=direction < 0)
            found = found[int(doc.get("skip", 0)):]
            if doc.get("limit"):
                found = found[:int(doc["limit"])]
            found = [project(d, doc.get("projection")) for d in found]
            ns = "%s.%s" % (request.namespace, coll)
            if cut is not None:
                reply(request, {"cursor": {"id": 77, "ns": ns, "firstBatch": found[:cut]}, "ok": 1})
            else:
                reply(request, {"cursor": {"id": 0, "ns": ns, "firstBatch": found}, "ok": 1})
        elif name == "getmore":
            reply(request, {"ok": 0, "errmsg": "cursor killed", "code": 43})
        elif name == "killcursors":
            reply(request, {"ok": 1, "cursorsKilled": [doc.get("cursors", [0])[0]]})
        elif name == "distinct":
            key = doc.get("key")
            with lock:
                values = []
                for d in state["docs"]:
                    if key in d and d[key] not in values:
                        values.append(d[key])
            reply(request, {"values": values, "ok": 1})
        elif name == "update":
            with lock:
                state["updates"] += 1
            for statement in doc.get("updates", []):
                q, u = statement["q"], statement["u"]
                if mode == "n0":
                    reply(request, {"ok": 1, "n": 0, "nModified": 0})
                    return True
                if mode == "writeErrors" or q.get("docnum") in state["refuse"]:
                    reply(request, {"ok": 1, "n": 0, "nModified": 0, "writeErrors": [
                        {"index": 0, "code": 11000, "errmsg": "refused"}]})
                    return True
                with lock:
                    hit = [d for d in state["docs"] if matches(d, q)]
                    if hit:
                        i = state["docs"].index(hit[0])
                        new = dict(u)
                        new["_id"] = hit[0].get("_id")
                        state["docs"][i] = new
                        answer = {"ok": 1, "n": 1, "nModified": 1}
                    else:
                        new = dict(q)
                        new.update(u)
                        new["_id"] = ObjectId()
                        state["docs"].append(new)
                        answer = {"ok": 1, "n": 1, "nModified": 0,
                                  "upserted": [{"index": 0, "_id": new["_id"]}]}
                if mode == "writeConcernError":
                    answer["writeConcernError"] = {"code": 64, "errmsg": "waiting for replication timed out"}
                reply(request, answer)
        elif name == "endsessions":
            reply(request, {"ok": 1})
        else:
            reply(request, {"ok": 0, "errmsg": "no such command: %s" % name, "code": 59})
        return True

    server.autoresponds(handle)
    port = server.run()
    print("PORT %d" % port, flush=True)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        control = json_util.loads(line)
        with lock:
            if "preload" in control:
                state["docs"] = list(control["preload"])
            if "mode" in control:
                state["mode"] = control["mode"]
            if "refuse" in control:
                state["refuse"] = set(control["refuse"])
            if "dropAfter" in control:
                state["dropAfter"] = control["dropAfter"]
            if "cursorError" in control:
                state["cursorError"] = control["cursorError"]
        if control.get("stop"):
            server.stop()
        print("OK", flush=True)
    try:
        server.stop()
    except Exception:
        pass


if __name__ == "__main__":
    main()
