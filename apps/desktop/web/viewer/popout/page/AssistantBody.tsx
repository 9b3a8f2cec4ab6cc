// The study assistant in a pop-out window: always active there, a conversation of its own.
import { SessionAssistant } from '../../tiles/assistantTile'

export function AssistantBody({ sessionId }: { sessionId: string }) {
  return <SessionAssistant sessionId={sessionId} />
}
