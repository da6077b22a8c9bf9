#include "Engine/Network/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    HttpRequest* request = new HttpRequest();
    request->autorelease();
    return request;
}

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

}  // namespace engine
