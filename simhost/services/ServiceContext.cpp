/*
 * Implements the context's out-of-line members. The constructor issues the composition and effect
 * tokens once, so their handles stay fixed for the context's life. Layer tokens are issued on
 * first request and then reused. A call naming a layer or effect the host does not know is logged
 * in the ledger as a violation. Begin resets the counts that Enter and OnAcquire number calls by,
 * so that numbering restarts with each command.
 */
#include "services/ServiceContext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace simhost {

// tokens_ is declared before comp_ and effect_ref_, so it is constructed by the time these
// initialisers issue from it.
ServiceContext::ServiceContext(Project project)
    : project_(std::move(project)),
      comp_(tokens_.Issue(RefKind::Comp)),
      effect_ref_(tokens_.Issue(RefKind::Instance)) {}

void ServiceContext::NoCommandUnderWay() {
    std::fputs("simhost: the effect called the host outside a command\n", stderr);
    std::abort();
}

AEGP_LayerH ServiceContext::LayerHandle(int layer_id) {
    // operator[] inserts a null entry the first time a layer is asked for, and that entry marks
    // the token as not yet issued.
    void**& token = layer_tokens_[layer_id];
    // Named after the project's own number for the layer, which is never
    // given twice.
    if (token == nullptr) token = tokens_.Issue(RefId{RefKind::Layer, static_cast<unsigned>(layer_id)});
    return reinterpret_cast<AEGP_LayerH>(token);
}

Layer* ServiceContext::LayerFromHandle(AEGP_LayerH layer) {
    const std::optional<RefId> id = tokens_.IdOf(layer);
    // A token of another kind, such as the composition's, is refused here just like an unknown
    // pointer.
    if (!id || id->kind != RefKind::Layer) {
        ledger_.Violation("a call named a layer the host never handed out");
        return nullptr;
    }
    return project_.FindLayer(static_cast<int>(id->number));
}

bool ServiceContext::KnowsEffect(PF_ProgPtr effect_ref) {
    if (effect_ref == EffectRef()) return true;
    ledger_.Violation("a callback named an effect the host does not know");
    return false;
}

AEGP_PluginID ServiceContext::Register(const char* name) {
    // Ids count up from 1, one per call, even when a name repeats.
    registrations_.emplace_back(name);
    return next_plugin_id_++;
}

PF_Err ServiceContext::AddParam(PF_ProgPtr effect_ref, PF_ParamIndex index, const PF_ParamDef* def) {
    if (!KnowsEffect(effect_ref) || def == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
    // The name array need not hold a terminator, so the copy stops at the first '\0' or at the end
    // of the array.
    const char* name_end = std::find(std::begin(def->name), std::end(def->name), '\0');
    AddedParam added{index, *def, std::string(def->name, name_end), ""};
    if (def->param_type == PF_Param_BUTTON && def->u.button_d.u.namesptr != nullptr) {
        added.label = def->u.button_d.u.namesptr;
    }
    // The host keeps its own copy of the label; the effect's pointer is not
    // read after the call.
    added.def.u.button_d.u.namesptr = nullptr;
    params_.push_back(std::move(added));
    return PF_Err_NONE;
}

std::optional<Refusal> ServiceContext::OnAcquire(std::string_view name, int version) {
    // Acquisitions are numbered from 1 within each command, since Begin resets the count.
    return faults_.OnAcquire(name, version, ++acquisitions_);
}

void ServiceContext::Misuse(const std::string& what) {
    ledger_.Violation(std::string(OpName(current_op_)) + " " + what);
}

TraceArg ServiceContext::NameOf(const void* reference) const {
    // Null is reported apart from a pointer the host does not know.
    if (reference == nullptr) return TraceArg::Null();
    const std::optional<RefId> id = tokens_.IdOf(reference);
    return id ? TraceArg::Ref(*id) : TraceArg::Unknown();
}

TraceArg ServiceContext::NameOf(const AEGP_StreamValue2* record) const {
    if (record == nullptr) return TraceArg::Null();
    // Stream value records are named through the ledger's holdings, not through the token store.
    const Holding* held = ledger_.Find(Resource::StreamValue, record);
    return held != nullptr ? TraceArg::Ref(held->id) : TraceArg::Unknown();
}

TraceArg ServiceContext::NameOf(const PF_EffectWorld* world) const {
    if (world == nullptr) return TraceArg::Null();
    const std::optional<RefId> id = worlds_.IdOf(world);
    return id ? TraceArg::Ref(*id) : TraceArg::Unknown();
}

void ServiceContext::Begin(std::string label, SmartRenderSession* render_pass) {
    noted_ = NotedCalls();
    if (noted_ != nullptr) {
        // Cut to the field's size less one, leaving room for the terminator.
        const std::size_t length = std::min(label.size(), sizeof(noted_->command) - 1);
        std::memcpy(noted_->command, label.data(), length);
        noted_->command[length] = '\0';
        // Stays -1 until Enter records the command's first call.
        noted_->op = -1;
    }
    trace_.Start(std::move(label));
    // Enter numbers calls from these counts, overall and per operation, so armed faults count from
    // the start of each command.
    calls_ = 0;
    acquisitions_ = 0;
    op_calls_.fill(0);
    render_pass_ = render_pass;
}

}  // namespace simhost
