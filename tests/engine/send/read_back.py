"""Describes, as JSON, what Python's own parser makes of the message on standard input."""

import base64
import email
import email.policy
import json
import sys


def describe(part):
    described = {"type": part.get_content_type(), "name": part.get_filename()}
    if part.is_multipart():
        described["parts"] = [describe(child) for child in part.get_payload()]
    elif part.get_content_maintype() == "text" and not part.is_attachment():
        described["text"] = part.get_content().replace("\r\n", "\n")
    else:
        described["data"] = base64.b64encode(part.get_payload(decode=True)).decode()
    return described


def defects_of(part):
    return part.defects + [defect for value in part.values() for defect in value.defects]


message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
summary = describe(message)
summary["fields"] = message.keys()
summary["headers"] = {name: str(value) for name, value in message.items()}
summary["defects"] = [repr(defect) for part in message.walk() for defect in defects_of(part)]
json.dump(summary, sys.stdout)
