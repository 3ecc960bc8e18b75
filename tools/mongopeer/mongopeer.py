#!/usr/bin/python3
"""A scriptable MongoDB wire-protocol peer for the report-server tests.

Listens on 127.0.0.1 (port 0: an ephemeral one) and prints "PORT <n>".
Holds one in-memory collection: find (equality filter, projection, sort,
limit, skip), replacement updates with upsert, distinct and ping work on it.
Every command but the handshake is appended to the commands file as one
canonical extended JSON line. Control lines on stdin (JSON), each answered
with "OK" on stdout:
  {"preload": [docs]}            documents the collection holds
  {"mode": "normal"|"n0"|"writeErrors"|"writeConcernError"|"ok0"|"silent"|"endless"}
                                 endless: find and getMore always answer a
                                 full batch (the matching documents over and
                                 over) with a live cursor
  {"batch": n, "batchDelay": ms} the endless mode's batch size (101 at
                                 first) and the wait before each batch
  {"refuse": [docnum, ...]}      updates of these docnums get a write error
  {"cursorError": n}             find returns n documents, then getMore fails
  {"dropAfter": n}               after n answered updates the peer goes away:
                                 the listener closes and every later request
                                 loses its connection unanswered
  {"stop": true}                 close the listener and every connection

With --user and --password the peer holds that one user of "admin", as a
server keeps it: per mechanism a salt, an iteration count and the stored and
server keys of RFC 5802 (the password itself is not kept). A connection must
then log in with SCRAM before any other command:
  --scram SCRAM-SHA-256  (default) the hello answers saslSupportedMechs with
                         both mechanisms; SCRAM-SHA-256 (RFC 7677) is over
                         the password itself (ASCII passwords: SASLprep
                         leaves them as they are)
  --scram SCRAM-SHA-1    a 3.6 server: no saslSupportedMechs, wire version 6,
                         SCRAM-SHA-1 over the hex MD5 of "user:mongo:password"
Without a user every saslStart is refused.
"""

import argparse
import base64
import hashlib
import hmac
import os
import socket
import sys
import threading
import time

from bson import json_util, ObjectId
from bson.json_util import JSONOptions, JSONMode
from mockupdb import MockupDB, OpMsgReply, OpReply

CANONICAL = JSONOptions(json_mode=JSONMode.CANONICAL)

state = {"docs": [], "mode": "normal", "refuse": set(), "cursorError": None, "dropAfter": None,
         "updates": 0, "batch": 101, "batchDelay": 0, "endless": []}
lock = threading.Lock()


def record(path, doc):
    with lock, open(path, "a") as f:
        f.write(json_util.dumps(doc, json_options=CANONICAL) + "\n")


class ScramUser:
    """One user's stored credentials and the server's side of a SCRAM
    conversation (RFC 5802: client-first, server-first, client-final,
    server-final)."""

    MECHANISMS = {"SCRAM-SHA-1": ("sha1", 16, 10000), "SCRAM-SHA-256": ("sha256", 28, 15000)}

    def __init__(self, name, password):
        self.name = name
        self.credentials = {}
        for mechanism, (digest, salt_size, iterations) in self.MECHANISMS.items():
            if mechanism == "SCRAM-SHA-1":
                secret = hashlib.md5(("%s:mongo:%s" % (name, password)).encode()).hexdigest().encode()
            else:
                secret = password.encode()
            salt = os.urandom(salt_size)
            salted = hashlib.pbkdf2_hmac(digest, secret, salt, iterations)
            client_key = hmac.new(salted, b"Client Key", digest).digest()
            self.credentials[mechanism] = {
                "digest": digest, "salt": salt, "iterations": iterations,
                "stored": hashlib.new(digest, client_key).digest(),
                "server": hmac.new(salted, b"Server Key", digest).digest()}

    @staticmethod
    def attributes(text):
        out = {}
        for part in text.split(","):
            if len(part) >= 2 and part[1] == "=":
                out[part[0]] = part[2:]
        return out

    def first(self, mechanism, payload):
        """The server-first message for a client-first one, or None."""
        if mechanism not in self.credentials:
            return None, None
        text = payload.decode("utf-8", "replace")
        if not text.startswith("n,,"):
            return None, None  # no channel binding, no authzid
        bare = text[3:]
        attrs = self.attributes(bare)
        user = attrs.get("n", "").replace("=2C", ",").replace("=3D", "=")
        nonce = attrs.get("r", "")
        if user != self.name or not nonce:
            return None, None
        cred = self.credentials[mechanism]
        combined = nonce + base64.b64encode(os.urandom(18)).decode()
        server_first = "r=%s,s=%s,i=%d" % (combined, base64.b64encode(cred["salt"]).decode(), cred["iterations"])
        return server_first, {"mechanism": mechanism, "bare": bare, "server_first": server_first, "nonce": combined}

    def final(self, conversation, payload):
        """The server-final message when the client's proof holds, else None."""
        cred = self.credentials[conversation["mechanism"]]
        text = payload.decode("utf-8", "replace")
        if ",p=" not in text:
            return None
        without_proof, proof = text.rsplit(",p=", 1)
        attrs = self.attributes(without_proof)
        if attrs.get("c") != base64.b64encode(b"n,,").decode() or attrs.get("r") != conversation["nonce"]:
            return None
        message = ",".join([conversation["bare"], conversation["server_first"], without_proof]).encode()
        signature = hmac.new(cred["stored"], message, cred["digest"]).digest()
        try:
            proof_bytes = base64.b64decode(proof, validate=True)
        except Exception:
            return None
        if len(proof_bytes) != len(signature):
            return None
        client_key = bytes(a ^ b for a, b in zip(proof_bytes, signature))
        if not hmac.compare_digest(hashlib.new(cred["digest"], client_key).digest(), cred["stored"]):
            return None
        server_signature = hmac.new(cred["server"], message, cred["digest"]).digest()
        return "v=" + base64.b64encode(server_signature).decode()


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
    ap.add_argument("--user")
    ap.add_argument("--password")
    ap.add_argument("--scram", choices=sorted(ScramUser.MECHANISMS), default="SCRAM-SHA-256")
    args = ap.parse_args()
    user = ScramUser(args.user, args.password or "") if args.user else None
    old_server = user is not None and args.scram == "SCRAM-SHA-1"
    if old_server:
        args.max_wire = min(args.max_wire, 6)
    # Per connection (the client's port): its conversation, then its login.
    conversations = {}
    logged_in = set()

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

    def refuse_login(request):
        conversations.pop(request.client_port, None)
        reply(request, {"ok": 0, "errmsg": "Authentication failed.", "code": 18,
                        "codeName": "AuthenticationFailed"})

    def answer_sasl(request, name, doc):
        port = request.client_port
        if user is None:
            refuse_login(request)
        elif name == "saslstart":
            mechanism = doc.get("mechanism")
            if old_server and mechanism != "SCRAM-SHA-1":
                refuse_login(request)
                return
            server_first, conversation = user.first(mechanism, bytes(doc.get("payload", b"")))
            if server_first is None:
                refuse_login(request)
                return
            conversation["step"] = 1
            conversation["skip"] = bool((doc.get("options") or {}).get("skipEmptyExchange"))
            conversations[port] = conversation
            reply(request, {"conversationId": 1, "done": False, "payload": server_first.encode(), "ok": 1})
        else:
            conversation = conversations.get(port)
            if conversation is None or doc.get("conversationId") != 1:
                refuse_login(request)
            elif conversation["step"] == 1:
                server_final = user.final(conversation, bytes(doc.get("payload", b"")))
                if server_final is None:
                    refuse_login(request)
                    return
                conversation["step"] = 2
                if conversation["skip"]:
                    conversations.pop(port, None)
                    logged_in.add(port)
                reply(request, {"conversationId": 1, "done": conversation["skip"],
                                "payload": server_final.encode(), "ok": 1})
            else:
                # The empty last exchange of a client that does not skip it.
                conversations.pop(port, None)
                logged_in.add(port)
                reply(request, {"conversationId": 1, "done": True, "payload": b"", "ok": 1})

    def endless_batch():
        with lock:
            found, size, delay = state["endless"], state["batch"], state["batchDelay"]
        if delay:
            time.sleep(delay / 1000.0)
        return [found[i % len(found)] for i in range(size)] if found else []

    def answer(request):
        name = request.command_name.lower() if request.command_name else ""
        doc = request.doc
        if name in ("ismaster", "hello"):
            hello = {"ismaster": True, "isWritablePrimary": True, "minWireVersion": 0,
                     "maxWireVersion": args.max_wire, "maxBsonObjectSize": 16777216,
                     "maxMessageSizeBytes": 48000000, "maxWriteBatchSize": 100000, "ok": 1}
            asked = doc.get("saslSupportedMechs")
            if user is not None and not old_server and asked == "admin." + user.name:
                hello["saslSupportedMechs"] = sorted(ScramUser.MECHANISMS)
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
            answer_sasl(request, name, doc)
            return True
        if user is not None and request.client_port not in logged_in and name not in ("ping", "endsessions"):
            reply(request, {"ok": 0, "errmsg": "command %s requires authentication" % name, "code": 13,
                            "codeName": "Unauthorized"})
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
            if mode == "endless":
                with lock:
                    state["endless"] = found
                reply(request, {"cursor": {"id": 78, "ns": ns, "firstBatch": endless_batch()}, "ok": 1})
            elif cut is not None:
                reply(request, {"cursor": {"id": 77, "ns": ns, "firstBatch": found[:cut]}, "ok": 1})
            else:
                reply(request, {"cursor": {"id": 0, "ns": ns, "firstBatch": found}, "ok": 1})
        elif name == "getmore" and mode == "endless":
            ns = "%s.%s" % (request.namespace, doc.get("collection"))
            reply(request, {"cursor": {"id": 78, "ns": ns, "nextBatch": endless_batch()}, "ok": 1})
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
            if "batch" in control:
                state["batch"] = int(control["batch"])
            if "batchDelay" in control:
                state["batchDelay"] = int(control["batchDelay"])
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
