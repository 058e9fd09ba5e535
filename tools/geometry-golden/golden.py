#!/usr/bin/env python3
# Writes tests/data/geometry-golden.txt:
#   python3 tools/geometry-golden/golden.py > tests/data/geometry-golden.txt
# Independent reference: follows the rounding points that the geometry
# routines state in their comments (geometry/Vector.h, Matrix.h, Rotation.h)
# with Python doubles and explicit float32 rounding.
import struct, math, random, sys
def f(x): return struct.unpack('<f', struct.pack('<f', x))[0]
def fb(x):
    assert x == x and abs(x) != float('inf')
    return '%08x' % struct.unpack('<I', struct.pack('<f', x))[0]
def db(x): return '%016x' % struct.unpack('<Q', struct.pack('<d', x))[0]
PI = 3.1415927410125732
HEADER = '# Golden cases of the geometry routines, computed independently of the\n# plug-in\'s code from the routines\' rounding points, at double precision\n# with each stored value rounded to a 32-bit float.\n# One case a line: routine, inputs, "->", outputs. Every value is the hex\n# bit pattern of a 32-bit float, except the input of RadiansToDegrees, which\n# is the bit pattern of a double. Points are x y z, angles yaw pitch roll,\n# matrices their sixteen elements in order.\n'

def add(a,b): return [f(a[i]+b[i]) for i in range(3)]
def sub(a,b): return [f(a[i]-b[i]) for i in range(3)]
def div(v,s): return [f(v[i]/s) for i in range(3)]
def dot(a,b): return [f((a[0]*b[0]+a[1]*b[1])+a[2]*b[2])]
def length(v):
    s = f((v[0]*v[0]+v[1]*v[1])+v[2]*v[2])
    return f(math.sqrt(s))
def normalize(v):
    l = length(v); return [f(c/l) for c in v]
def nz(v):
    l = length(v)
    if l == 0.0: return [0.0,0.0,0.0]
    return div(v,l)
def tri(p,q,r):
    u=[q[i]-p[i] for i in range(3)]; w=[r[i]-p[i] for i in range(3)]
    return [f(u[1]*w[2]-u[2]*w[1]), f(u[2]*w[0]-u[0]*w[2]), f(u[0]*w[1]-u[1]*w[0])]
def mul(A,B):
    return [f(((A[4*i]*B[j]+A[4*i+1]*B[4+j])+A[4*i+2]*B[8+j])+A[4*i+3]*B[12+j]) for i in range(4) for j in range(4)]
def tp(p,m):
    x,y,z=p
    return [f(((x*m[0]+y*m[4])+z*m[8])+m[12]), f(((x*m[1]+y*m[5])+z*m[9])+m[13]), f(((x*m[2]+y*m[6])+z*m[10])+m[14])]
def det(m):
    return f(((((m[0]*m[5]*m[10]+m[1]*m[6]*m[8])+m[2]*m[4]*m[9])-m[2]*m[5]*m[8])-m[1]*m[4]*m[10])-m[0]*m[6]*m[9])
def inv(m):
    d = det(m)
    r=[0.0]*16
    r[0]=f((m[5]*m[10]-m[6]*m[9])/d); r[1]=f((m[2]*m[9]-m[1]*m[10])/d); r[2]=f((m[1]*m[6]-m[2]*m[5])/d)
    r[4]=f((m[6]*m[8]-m[4]*m[10])/d); r[5]=f((m[0]*m[10]-m[2]*m[8])/d); r[6]=f((m[2]*m[4]-m[0]*m[6])/d)
    r[8]=f((m[4]*m[9]-m[5]*m[8])/d); r[9]=f((m[1]*m[8]-m[0]*m[9])/d); r[10]=f((m[0]*m[5]-m[1]*m[4])/d)
    r[15]=1.0
    return r
def d2r(d): return f((d/180.0)*PI)
def r2d(r): return f((r*180.0)/PI)
def rot(e):
    Y,X,Z = [d2r(a) for a in e]
    sY,cY = f(math.sin(Y)), f(math.cos(Y))
    sX,cX = f(math.sin(X)), f(math.cos(X))
    sZ,cZ = f(math.sin(Z)), f(math.cos(Z))
    r=[0.0]*16
    r[0]=f(cY*cZ + sY*(sX*sZ)); r[1]=f(cX*sZ); r[2]=f(cY*(sX*sZ) - sY*cZ)
    r[4]=f(sY*(sX*cZ) - cY*sZ); r[5]=f(cX*cZ); r[6]=f(cY*(sX*cZ) + sY*sZ)
    r[8]=f(sY*cX); r[9]=f(-sX); r[10]=f(cY*cX); r[15]=1.0
    return r
def clamp(c):
    # A rounded length can come out a little shorter than a component.
    return max(-1.0, min(1.0, c))
def yaxis(v, prev):
    # The roll is 0; for a vertical v (or none) the previous yaw stays, with
    # the pitch 0 up and 180 down.
    yaw,pitch,roll = prev[0],0.0,0.0
    h = length([v[0],0.0,v[2]])
    if h != 0.0:
        a = (math.acos(clamp(v[2]/h))*180.0)/PI
        yaw = f(a if v[0] >= 0.0 else 360.0 - a)
    l = length(v)
    if h != 0.0:
        pitch = f((math.acos(clamp(v[1]/l))*180.0)/PI)
    elif v[1] < 0.0:
        pitch = 180.0
    return [yaw,pitch,roll]

if __name__ == '__main__':
    rnd = random.Random(20261230)
    def val():
        k = rnd.random()
        if k < 0.15: return float(rnd.randint(-10,10))
        if k < 0.2: return f(rnd.choice([0.0,-0.0,1.0,-1.0,0.5,1e-30,-3e-38,1e-44]))
        if k < 0.6: return f(rnd.uniform(-1,1))
        if k < 0.9: return f(rnd.uniform(-1000,1000))
        return f(rnd.uniform(-1,1)*10**rnd.randint(-12,12))
    def vec(): return [val() for _ in range(3)]
    def angle():
        k = rnd.random()
        if k < 0.3: return float(rnd.randint(-8,8)*45)
        if k < 0.4: return float(rnd.randint(-720,720))
        return f(rnd.uniform(-720,720))
    def angles(): return [angle() for _ in range(3)]
    def mat():
        k = rnd.random()
        if k < 0.5:
            m = rot(angles())
            s = [f(rnd.uniform(0.1,10)) for _ in range(3)]
            for i in range(3):
                for j in range(3): m[4*i+j] = f(m[4*i+j]*s[i])
            for j in range(3): m[12+j] = f(rnd.uniform(-100,100))
            return m
        return [f(rnd.uniform(-10,10)) for _ in range(16)]
    out = []
    def line(name, ins, outs):
        out.append(name + ' ' + ' '.join(ins) + ' -> ' + ' '.join(fb(x) for x in outs))
    N = 200
    for _ in range(N):
        a,b = vec(),vec(); line('Add', [fb(x) for x in a+b], add(a,b))
        a,b = vec(),vec(); line('Subtract', [fb(x) for x in a+b], sub(a,b))
        v = vec(); s = val()
        if abs(s) < 1e-6: s = 3.0
        line('DivideByScalar', [fb(x) for x in v+[s]], div(v,s))
        a,b = vec(),vec(); line('Dot', [fb(x) for x in a+b], dot(a,b))
        v = vec(); line('Length', [fb(x) for x in v], [length(v)])
        v = vec()
        if length(v) == 0.0: v = [1.0,2.0,3.0]
        line('Normalize', [fb(x) for x in v], normalize(v))
        v = vec() if rnd.random() < 0.8 else [f(rnd.choice([0.0,-0.0,1e-30])) for _ in range(3)]
        line('NormalizeOrZero', [fb(x) for x in v], nz(v))
        p,q,r = vec(),vec(),vec(); line('TriangleNormal', [fb(x) for x in p+q+r], tri(p,q,r))
        A,B = mat(),mat(); line('Multiply', [fb(x) for x in A+B], mul(A,B))
        p,M = vec(),mat()
        M[3],M[7],M[11],M[15] = val(),val(),val(),val()
        line('TransformPoint', [fb(x) for x in p+M], tp(p,M))
        M = mat(); line('Determinant3', [fb(x) for x in M], [det(M)])
        M = mat()
        if det(M) == 0.0: M = rot([10.0,20.0,30.0])
        line('Inverse3', [fb(x) for x in M], inv(M))
        e = angles(); line('RotationMatrix', [fb(x) for x in e], rot(e))
        k = rnd.random()
        if k < 0.2: v = [0.0, rnd.choice([1.0,-1.0,f(rnd.uniform(-5,5)),0.0]), rnd.choice([0.0,-0.0])]
        elif k < 0.4: v = [float(rnd.randint(-2,2)) for _ in range(3)]
        else: v = vec()
        pr = angles(); line('YAxisAngles', [fb(x) for x in v+pr], yaxis(v,pr))
        d = angle(); line('DegreesToRadians', [fb(d)], [d2r(d)])
        r = rnd.uniform(-7,7) if rnd.random() < 0.8 else math.acos(rnd.uniform(-1,1))
        out.append('RadiansToDegrees ' + db(r) + ' -> ' + fb(r2d(r)))
    sys.stdout.write(HEADER + '\n'.join(out) + '\n')
