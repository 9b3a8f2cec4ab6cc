// The study assistant in a pop-out window: always active there, a conversation of its own.
import { StudyAssistantPanel } from '../../../assistant'
import { SessionAssistantProvider, StudyAssistantUnavailable } from '../../tiles/assistantTile'

export function AssistantBody({ sessionId }: { sessionId: string }) {
  if (!sessionId) return <StudyAssistantUnavailable />
  return (
    <SessionAssistantProvider sessionId={sessionId} active>
      <StudyAssistantPanel />
    </SessionAssistantProvider>
  )
}
