import { Link } from '@tanstack/react-router'
import { AppLogo } from '../../ui'

export function BackLink({ to, label }: { to: '/' | '/login'; label: string }) {
  return (
    <Link to={to} aria-label={label} className="block rounded-md">
      <AppLogo className="h-12 w-auto" />
    </Link>
  )
}
