/*
 * Turns the enter and exit events of one volume into a flag on the balance, which reads it at each
 * physics step. Both handlers go through Report, so the same filter applies to entering and
 * leaving.
 */
#include "game/mechanisms/tianping_colloder.h"

#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "game/mechanisms/player_body.h"
#include "game/mechanisms/tianping.h"

void TianpingColloder::visitFields(qm::FieldVisitor& v) {
    v.field("left", left, "The volume belongs to the left pan (else the right)");
    v.field("Tian", Tian, "The balance it reports to");
}

void TianpingColloder::onTriggerEnter(qm::Collider& a_Other) { Report(a_Other, true); }

void TianpingColloder::onTriggerExit(qm::Collider& a_Other) { Report(a_Other, false); }

void TianpingColloder::Report(qm::Collider& a_Other, bool a_In) {
    Tianping* balance = Tian.get();
    // The filter matters on exit too: without it, another body leaving the volume would clear the
    // flag while the character still stood on the pan.
    if (!balance || !PlayerBody::IsPlayerBody(a_Other)) return;
    if (left)
        balance->setLeft(a_In);
    else
        balance->setRight(a_In);
}
